#pragma once

#include "theme/ui/elegant/elegant_pressable.h"

class QPainter;

// A list row of the conversations column: a pressable (tapped() on a click, Enter or Space;
// hover tracked; the focus ring only for keyboard focus) whose Up and Down keys ask for the
// neighbouring row.
class SidebarListRow : public ElegantPressable {
    Q_OBJECT
public:
    using ElegantPressable::ElegantPressable;

Q_SIGNALS:
    // -1: the row above, +1: the row below.
    void stepRequested(int delta);

protected:
    // A 2-pixel accent ring just inside `box`.
    void paintFocusRing(QPainter& painter, const QRectF& box, double radius) const;

    void keyPressEvent(QKeyEvent* event) override;
};
