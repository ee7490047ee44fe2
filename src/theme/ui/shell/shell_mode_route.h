#pragma once

#include "state/shell_mode.h"

#include <QString>

// What the left rail shows and opens for each shell mode: the tooltip label, the route its icon
// goes to and its icon asset ("assets/…" path).
class ShellModeRoute final {
public:
    ShellModeRoute() = delete;

    [[nodiscard]] static QString label(ShellMode mode);
    [[nodiscard]] static QString route(ShellMode mode);
    // The dashboard's is the brand's monogram.
    [[nodiscard]] static QString iconAsset(ShellMode mode);
};
