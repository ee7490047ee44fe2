#pragma once

#include <QObject>
#include <QPointF>

#include <functional>

class QWidget;

// Watches the presses on `target` and its descendants and reports each horizontal swipe when it
// ends: its velocity in logical pixels per second, positive to the right. Only in the narrow layout
// (the window narrower than 840); the expanded layout has no swipes. Lives as long as `target`.
class SwipeWatch final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(double velocity)>;

    // A swipe faster than this ends in a navigation on the landing pages.
    static constexpr double kMinVelocity = 500;

    SwipeWatch(QWidget* target, Handler onSwipe);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_target;
    Handler m_onSwipe;
    QPointF m_pressAt;
    qint64 m_pressMs = 0;
};
