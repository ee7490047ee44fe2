#pragma once

#include <QObject>
#include <QString>

#include <qcorotask.h>

// The check made before an OAuth flow with X: whether the flow may go on.
class XLinkHijackGuard final {
public:
    // True when the caller may go on with the flow for the provider. `context` is the screen
    // that asks (may be null).
    [[nodiscard]] static QCoro::Task<bool> guardOrProceed(QObject* context, QString provider);

    XLinkHijackGuard() = delete;
};
