#pragma once

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QPointer>

// Runs every animation under `root` (and `root` itself) that is running and has an end to that
// end, as the animation timer would over its frames: the values jump to their last one, and
// finished() and what hangs on it (a settled pager, a removed overlay) happen now. Repeats for
// the animations that those ends start. Looping animations (spinners, shimmers) keep running, and
// members of a group move with their group. Returns the number it finished.
//
// For a test that waits only for a transition to be over (to take a picture, or to act on the
// page it slides to); a test of the transition itself drives its timer instead.
inline int finishAnimations(QObject* root)
{
    int finished = 0;
    // The events that the ends let through may delete `root` as well.
    const QPointer<QObject> guard(root);
    // A finished animation can start the next one; ten rounds end a chain that restarts itself.
    for (int round = 0; round < 10 && guard; ++round) {
        // What is queued first, until a pass of the event loop finds nothing ready: a layout, a
        // zero-delay render or a show may start an animation.
        for (int pass = 0; pass < 50 && guard; ++pass) {
            QCoreApplication::sendPostedEvents();
            auto* dispatcher = QAbstractEventDispatcher::instance();
            if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents)) {
                break;
            }
        }
        if (!guard) {
            break;
        }
        QList<QPointer<QAbstractAnimation>> running;
        auto consider = [&running](QAbstractAnimation* animation) {
            if (animation->state() == QAbstractAnimation::Running && !animation->group() &&
                animation->totalDuration() >= 0) {
                running.append(animation);
            }
        };
        if (auto* self = qobject_cast<QAbstractAnimation*>(root)) {
            consider(self);
        }
        for (auto* animation : root->findChildren<QAbstractAnimation*>()) {
            consider(animation);
        }
        if (running.isEmpty()) {
            break;
        }
        // A finished() handler may delete other animations (or the widget they belong to).
        for (const auto& animation : running) {
            if (animation && animation->state() == QAbstractAnimation::Running) {
                // Its end: the last frame forwards, the first one backwards.
                animation->setCurrentTime(animation->direction() == QAbstractAnimation::Forward
                                              ? animation->totalDuration()
                                              : 0);
                ++finished;
            }
        }
    }
    return finished;
}
