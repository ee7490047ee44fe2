#include "services/platform/windows_auth_webview_reset.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

bool isWebviewResetLink(const QFileInfo& info)
{
#ifdef Q_OS_WIN
    if (info.isJunction()) {
        return true;
    }
#endif
    return info.isSymLink();
}

// Removes a link itself (a directory link on Windows needs rmdir), never what it points at.
bool removeWebviewResetLink(const QFileInfo& info)
{
    const QString path = info.absoluteFilePath();
    return QFile::remove(path) || QDir().rmdir(path);
}

// Depth first; links are entries, never folders to descend into.
bool removeWebviewResetTree(const QString& folder)
{
    bool removedAll = true;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (isWebviewResetLink(entry)) {
            removedAll = removeWebviewResetLink(entry) && removedAll;
        } else if (entry.isDir()) {
            removedAll = removeWebviewResetTree(entry.absoluteFilePath()) && removedAll;
        } else {
            QFile file(entry.absoluteFilePath());
            removedAll = (file.remove() ||
                          (file.setPermissions(QFileDevice::WriteOwner | QFileDevice::ReadOwner) &&
                           file.remove())) &&
                         removedAll;
        }
    }
    return QDir().rmdir(folder) && removedAll;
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
#ifdef Q_OS_WIN
    return QDir::tempPath() + QLatin1Char('/') + QStringLiteral("EBWebView");
#else
    return {};
#endif
}

QCoro::Task<void> WindowsAuthWebviewReset::clear()
{
    const QString folder = dataFolder();
    if (folder.isEmpty()) {
        co_return;
    }
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const QFileInfo info(folder);
        if (isWebviewResetLink(info)) {
            consolePrint(lcAuth(), QStringLiteral("[WindowsAuthWebviewReset] not cleared: ") +
                                       QDir::toNativeSeparators(folder) +
                                       QStringLiteral(" is a link"));
            co_return;
        }
        if (!info.exists()) {
            co_return;
        }
        if (!info.isDir()) {
            consolePrint(lcAuth(), QStringLiteral("[WindowsAuthWebviewReset] not cleared: ") +
                                       QDir::toNativeSeparators(folder) +
                                       QStringLiteral(" is not a folder"));
            co_return;
        }
        if (removeWebviewResetTree(folder)) {
            co_return;
        }
        if (attempt == kAttempts) {
            consolePrint(lcAuth(),
                         QStringLiteral("[WindowsAuthWebviewReset] clear failed (non-fatal): "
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
