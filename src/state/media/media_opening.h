#pragma once

#include <QString>

namespace MediaOpening {
// Hands a video's URL to the system when it is an http(s) address; false otherwise.
bool openVideoOutside(const QString& url);
} // namespace MediaOpening
