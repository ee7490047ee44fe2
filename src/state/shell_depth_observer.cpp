#include "state/shell_depth_observer.h"

void ShellDepthObserver::didPush()
{
    ++m_depth;
}

void ShellDepthObserver::didPop()
{
    drop();
}

void ShellDepthObserver::didRemove()
{
    drop();
}

void ShellDepthObserver::didReplace(bool hadOldRoute)
{
    if (hadOldRoute) {
        drop();
    }
    ++m_depth;
}

void ShellDepthObserver::drop()
{
    if (m_depth > 0) {
        --m_depth;
    }
}
