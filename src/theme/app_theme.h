#pragma once

#include <QColor>
#include <QPalette>

// The light and dark themes. Placeholder palettes until the design tokens land; pages read
// colours from here, never literals.
class AppTheme final {
public:
    AppTheme() = delete;

    [[nodiscard]] static QPalette lightTheme();
    [[nodiscard]] static QPalette darkTheme();

    [[nodiscard]] static QColor bg(bool dark);
    [[nodiscard]] static QColor txtSecondary(bool dark);
    [[nodiscard]] static QColor txtTertiary(bool dark);
};
