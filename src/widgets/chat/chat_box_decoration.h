#pragma once

#include "theme/box_decoration.h"

#include <QColor>

class QWidget;

// The one box of the chat pieces (bars, chips, pills, cards): a fill, a 1-wide border, one
// corner radius and one of three shadows.
class ChatBoxDecoration final {
public:
    enum class Shadow {
        none,
        // Black at 4 % (16 % in dark), 1 down, blur 3: chips and preset cards.
        faint,
        // The theme's soft card shadow, in the light theme only.
        softInLight,
        // The close shadow of approval cards: black at 4 % in the light theme only.
        hitl,
    };

    ChatBoxDecoration() = delete;

    [[nodiscard]] static BoxDecoration make(const QWidget* context, const QColor& fill,
                                            const QColor& border, const CornerRadii& radius,
                                            Shadow shadow);
};
