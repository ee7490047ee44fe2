#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

// Lets the mouse wheel and the trackpad scroll a page's list while the pointer is over the
// empty gutters beside it. The child needs no cooperation: the scrollable is found inside it,
// breadth first (children in their order, level by level), the first visible scroll area
// winning. A wheel step scrolls by the wheel's delta, a trackpad pan by its pixel delta (two
// fingers moving up scroll down), at once and held to the scroll range; at either end nothing
// more happens.
//
// Events over the scrollable itself are left to it: it scrolls in its own ordinary way, and
// when it passes the event on (at its end) the gutters do not scroll it a second time. Events
// are never consumed from the controls under the pointer.
class ScrollGutters final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `child`, which fills the control.
    explicit ScrollGutters(QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return m_child; }

    // The scrollable that a wheel event over the gutters moves now; null when the child holds
    // none.
    [[nodiscard]] QAbstractScrollArea* findScrollable() const;
    // Scrolls the found scrollable by `delta` pixels (positive: down), held to its range; false
    // when nothing moved.
    bool scrollBy(double delta);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<QWidget> m_child;
};
