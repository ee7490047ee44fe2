#pragma once

#include <QObject>
#include <QPointer>

#include <utility>

// Moves `receiver` from listening to `current` over to `next`: every connection from the old
// source to `receiver` is dropped (all of them, not only the ones `listen` made), `current`
// takes `next`, and `listen(next)` makes the new connections when `next` is not null. Returns
// false, changing nothing, when `next` is the source already.
template <typename Source, typename Listen>
bool rebindListener(QPointer<Source>& current, Source* next, QObject* receiver, Listen&& listen)
{
    if (current == next) {
        return false;
    }
    if (current) {
        QObject::disconnect(current, nullptr, receiver, nullptr);
    }
    current = next;
    if (next) {
        std::forward<Listen>(listen)(next);
    }
    return true;
}
