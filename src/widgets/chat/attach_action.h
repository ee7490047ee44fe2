#pragma once

#include <QString>

// The choices of the desktop input bar's attach menu, in their order.
enum class AttachAction { upload, pickFromLibrary };

// "_AttachAction.upload".
[[nodiscard]] QString enumText(AttachAction action);
// "Upload a new file", "Pick from your library".
[[nodiscard]] QString attachActionLabel(AttachAction action);
