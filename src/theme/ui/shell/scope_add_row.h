#pragma once

#include "theme/ui/ink_tap_surface.h"

class StyledTextLabel;

// The "+ Add another …" line of the scope lists: the text alone in the accent (14, weight 500)
// inside `padding`; the whole row takes the tap, Enter or Space.
class ScopeAddRow final : public InkTapSurface {
    Q_OBJECT
public:
    ScopeAddRow(const QString& text, const QMarginsF& padding, std::function<void()> onTap,
                QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;

private:
    StyledTextLabel* m_label = nullptr;
};
