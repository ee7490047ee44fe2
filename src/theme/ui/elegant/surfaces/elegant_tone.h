#pragma once

#include <QColor>

// The tone of chips, advisory cards and stat tiles. `warning` and `neutral` share the accent;
// stat tiles show a neutral value in the primary text colour instead (ElegantStatTile).
enum class ElegantTone { critical, warning, success, info, neutral };

// The same fixed colour in both themes.
[[nodiscard]] QColor elegantToneColor(ElegantTone tone);
