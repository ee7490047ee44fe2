#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>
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
        return animation->state() == QAbstractAnimation::Running &&
               animation->totalDuration() >= 0;
    };
    if (const auto* own = qobject_cast<const QAbstractAnimation*>(root); own && running(own)) {
        return true;
    }
    const QList<QAbstractAnimation*> animations = root->findChildren<QAbstractAnimation*>();
    return std::any_of(animations.begin(), animations.end(), running);
}

// Waits until no animation under `root` runs any more, then lets the posted layout and paint
// work run. False when an animation still ran after `timeoutMs`.
[[nodiscard]] inline bool settled(const QObject* root, int timeoutMs = 5000)
{
    const bool rested = QTest::qWaitFor([root] { return !animating(root); }, timeoutMs);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return rested;
}

} // namespace SettleWait
