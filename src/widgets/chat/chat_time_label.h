#pragma once

#include <QString>

class Timestamp;

// The time beside a chat message: local time as "h:mm a" ("3:07 PM", "9:05 AM").
[[nodiscard]] QString chatTimeLabel(const Timestamp& time);
