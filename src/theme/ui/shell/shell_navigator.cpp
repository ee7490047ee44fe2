#include "theme/ui/shell/shell_navigator.h"

#include "theme/ui/shell/router_navigator.h"

#include <QPointer>

namespace {
QPointer<RouterNavigator>& shellSlot()
{
    static QPointer<RouterNavigator> slot;
    return slot;
}
} // namespace

RouterNavigator* ShellNavigatorKey::currentNavigator()
{
    return shellSlot().data();
}

void ShellNavigatorKey::registerNavigator(RouterNavigator* navigator)
{
    shellSlot() = navigator;
}

RouterNavigator* shellNavigatorOf(const QWidget* context)
{
    if (RouterNavigator* shell = ShellNavigatorKey::currentNavigator()) {
        return shell;
    }
    return RouterNavigator::nearestOf(context);
}
