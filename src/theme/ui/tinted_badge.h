#pragma once

#include "theme/text_style.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/styled_text_label.h"

#include <QString>

// A small one-line label on its own colour at 10 per cent: padding 6 by 2, corners 4. The colour
// is read at paint time. Takes no input: presses and hover fall through to what holds it.
class TintedBadge final : public DecoratedTapSurface {
    Q_OBJECT
public:
    TintedBadge(const QString& text, const TextStyle& style, StyledTextLabel::ColorSource color,
                QWidget* parent = nullptr);
};
