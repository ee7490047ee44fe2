#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>

// Waiting for a widget tree to come to rest, instead of sleeping for as long as its longest
// animation might take.
namespace SettleWait {

// Whether an animation under `root` that ends by itself is still running; a looping one (a
// shimmer, a spinner) never ends and is left out.
[[nodiscard]] inline bool animating(const QObject* root)
{
    const auto running = [](const QAbstractAnimation* animation) {
        return animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0;
    };
    if (const auto* own = qobject_cast<const QAbstractAnimation*>(root); own && running(own)) {
        return true;
    }
    const QList<QAbstractAnimation*> animations = root->findChildren<QAbstractAnimation*>();
    return std::any_of(animations.begin(), animations.end(), running);
}

// The place and visibility of every widget under `root`, folded into one number.
[[nodiscard]] inline size_t layoutKey(const QObject* root)
{
    size_t key = 0;
    const auto fold = [&key](size_t value) { key = key * 1000003u ^ value; };
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        const QRect place = widget->geometry();
        fold(size_t(place.x()) << 48 ^ size_t(place.y()) << 32 ^ size_t(place.width()) << 16 ^
             size_t(place.height()) ^ size_t(widget->isVisible()) << 63);
    }
    return key;
}

// Handles the events waiting to be handled, and those they post in turn (a layout asks its
// parent's layout, level by level), until two rounds in a row move no widget under `root`.
inline void handlePending(const QObject* root)
{
    size_t key = layoutKey(root);
    for (int round = 0, calm = 0; calm < 2 && round < 100; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const size_t now = layoutKey(root);
        calm = now == key ? calm + 1 : 0;
        key = now;
    }
}

// Waits until no animation under `root` runs any more and the events waiting to be handled have
// been handled without starting another: what they start (a row shown, a reveal opened) has to
// end as well. False when an animation still ran after `timeoutMs`.
[[nodiscard]] inline bool settled(const QObject* root, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        handlePending(root);
        if (!animating(root)) {
            return true;
        }
        if (deadline.hasExpired() ||
            !QTest::qWaitFor([root] { return !animating(root); }, int(deadline.remainingTime()))) {
            return false;
        }
    }
}

// As settled(), but an animation under `root` that ends by itself is run to its end at once
// (its last value and its end, as when it runs out), for a picture of the state it leads to.
[[nodiscard]] inline bool finished(const QObject* root, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        handlePending(root);
        QList<QAbstractAnimation*> running;
        for (QAbstractAnimation* animation : root->findChildren<QAbstractAnimation*>()) {
            if (!animation->group() && animation->state() == QAbstractAnimation::Running &&
                animation->totalDuration() >= 0) {
                running.append(animation);
            }
        }
        if (running.isEmpty()) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        for (const QPointer<QAbstractAnimation>& animation :
             QList<QPointer<QAbstractAnimation>>(running.begin(), running.end())) {
            if (animation && animation->state() == QAbstractAnimation::Running) {
                animation->setCurrentTime(animation->totalDuration());
            }
        }
    }
}

} // namespace SettleWait
