#include "services/windows_auth_webview_reset.h"

#include "utils/console.h"

#include <QDir>
#include <QTimer>

#include <qcorotimer.h>

namespace {

QString& registeredFolder()
{
    static QString folder;
    return folder;
}

std::chrono::milliseconds& retryDelay()
{
    static std::chrono::milliseconds delay = WindowsAuthWebviewReset::kRetryDelay;
    return delay;
}

} // namespace

void WindowsAuthWebviewReset::setDataFolder(const QString& path)
{
    registeredFolder() = path;
}

QString WindowsAuthWebviewReset::dataFolder()
{
    if (!registeredFolder().isEmpty()) {
        return registeredFolder();
    }
    return QDir::tempPath() + QLatin1Char('/') + QStringLiteral("EBWebView");
}

QCoro::Task<void> WindowsAuthWebviewReset::clear()
{
    const QString folder = dataFolder();
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        QDir dir(folder);
        if (!dir.exists() || dir.removeRecursively()) {
            co_return;
        }
        if (attempt == kAttempts) {
            consolePrint(QStringLiteral("[WindowsAuthWebviewReset] clear failed (non-fatal): "
                                        "could not delete ") +
                         QDir::toNativeSeparators(folder));
            co_return;
        }
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(retryDelay());
        co_await timer;
    }
}

void WindowsAuthWebviewReset::setRetryDelayForTesting(std::chrono::milliseconds delay)
{
    retryDelay() = delay.count() > 0 ? delay : kRetryDelay;
}
