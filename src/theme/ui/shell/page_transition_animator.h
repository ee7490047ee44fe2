#pragma once

#include "utils/page_transitions.h"

#include <QObject>
#include <QPointer>

class QVariantAnimation;
class QWidget;

// Plays a PageTransition between two pages that are direct children of one host widget (a
// plain widget, or one with a QStackedLayout in StackAll mode). During the animation both
// pages are shown; afterwards only the new page is, filling the host, with no effect left on
// it. The covered page is hidden, not destroyed: who owns the pages decides that.
class PageTransitionAnimator final : public QObject {
    Q_OBJECT
public:
    enum class Direction {
        forward, // `to` enters over `from`
        reverse, // `from` leaves, uncovering `to`
    };

    explicit PageTransitionAnimator(QWidget* host);
    ~PageTransitionAnimator() override;

    // A transition still running is first jumped to its end.
    void run(QWidget* from, QWidget* to, const PageTransition& transition, Direction direction);
    // Jumps a running transition to its end; emits finished() synchronously.
    void finish();
    [[nodiscard]] bool isRunning() const;

Q_SIGNALS:
    void finished();

private:
    void apply(double t);
    void complete();

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_from;
    QPointer<QWidget> m_to;
    QPointer<QWidget> m_moving;
    PageTransition m_transition;
    QVariantAnimation* m_animation = nullptr;
    bool m_running = false;
};
