#pragma once

#include "theme/keld_tokens.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

// The still backdrop of the sign-in frame, behind everything and transparent to the pointer:
// a warm glow off the top right corner, a second one off the bottom left, a dot grid over the
// whole page and two small rotated patches of fine lines. Colours follow the theme at paint
// time and the backdrop repaints on every theme change.
class AuthDecorativeBackground final : public QWidget {
    Q_OBJECT
public:
    struct Colors {
        QColor warmGlow;
        QColor secondGlow;
        QColor dots;
        QColor lines;
    };

    // One rotated patch of lines: its box before rotation and the rotation about its centre.
    struct LinePatch {
        QRectF box;
        double degrees = 0;
    };

    explicit AuthDecorativeBackground(QWidget* parent = nullptr);

    [[nodiscard]] static Colors colorsFor(bool dark);
    // The colours of the sign-in shapes in `tokens` (the interpolated record while the theme
    // changes).
    [[nodiscard]] static Colors colorsOf(const KeldTokens& tokens);
    // The boxes of the two glows (circles of 320 and 400) on a page of `size`.
    [[nodiscard]] static QRectF warmGlowBox(const QSizeF& size);
    [[nodiscard]] static QRectF secondGlowBox(const QSizeF& size);
    [[nodiscard]] static LinePatch firstLinePatch(const QSizeF& size);
    [[nodiscard]] static LinePatch secondLinePatch(const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;
};
