#include "state/frame_build_scope.h"

#include <QList>

#include <utility>

namespace {

int depth = 0;
QList<std::function<void()>>& pending()
{
    static QList<std::function<void()>> callbacks;
    return callbacks;
}

} // namespace

FrameBuildScope::FrameBuildScope()
{
    ++depth;
}

FrameBuildScope::~FrameBuildScope()
{
    if (--depth > 0) {
        return;
    }
    // Callbacks added while these run (none are building now) run at once.
    QList<std::function<void()>> callbacks = std::exchange(pending(), {});
    for (const auto& callback : callbacks) {
        callback();
    }
}

bool FrameBuildScope::isBuilding()
{
    return depth > 0;
}

void FrameBuildScope::addPostFrameCallback(std::function<void()> callback)
{
    if (!callback) {
        return;
    }
    if (depth == 0) {
        callback();
        return;
    }
    pending().append(std::move(callback));
}
