#include "services/x_link_hijack_guard.h"

QCoro::Task<bool> XLinkHijackGuard::guardOrProceed(QObject*, QString)
{
    co_return true;
}
