#include "services/file_logger.h"

#include "services/hive_bootstrap.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/timestamp.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSysInfo>

#include <optional>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace {

// Guards the cached path and keeps entries of different threads apart.
QMutex& logMutex() {
    static QMutex mutex;
    return mutex;
}

// The cached file reference: empty until the first write and after a file-system error.
QString& cachedPath() {
    static QString path;
    return path;
}

} // namespace

QString FileLogger::resolve() {
    auto& cached = cachedPath();
    if (!cached.isEmpty()) {
        return cached;
    }
    const auto folder =
        HiveBootstrap::documentsFolder() + QLatin1Char('/') + HiveBootstrap::subdirectory();
    if (!QDir().mkpath(folder)) {
        return {};
    }
    cached = folder + QLatin1Char('/') + fileName();
    return cached;
}

void FileLogger::log(const QString& message) {
    const QMutexLocker lock(&logMutex());
    const auto path = resolve();
    QString error;
    if (path.isEmpty()) {
        error = QStringLiteral("cannot create the folder of ") + fileName();
    } else {
        const auto entry = (QLatin1Char('[') + Timestamp::now().toIso8601() + QStringLiteral("] ") +
                            message + QLatin1Char('\n'))
                               .toUtf8();
        // Unbuffered and appending: the whole entry goes out in one write at the end of the file.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            error = file.errorString();
        } else if (file.write(entry) != entry.size()) {
            error = file.errorString();
        }
    }
    if (!error.isEmpty()) {
        cachedPath().clear();
        consolePrint(QStringLiteral("[FileLogger] write failed, will re-resolve path: ") + error);
    }
}

QString FileLogger::getLogFilePath() {
    const QMutexLocker lock(&logMutex());
    const auto path = resolve();
    if (!path.isEmpty()) {
        return path;
    }
    return HiveBootstrap::documentsFolder() + QLatin1Char('/') + HiveBootstrap::subdirectory() +
           QLatin1Char('/') + fileName();
}

QString FileLogger::getDeviceId() {
#ifdef Q_OS_WIN
    const QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SQMClient"),
                        QSettings::Registry64Format);
    return key.value(QStringLiteral("MachineId")).toString();
#else
    return QString::fromLatin1(QSysInfo::machineUniqueId());
#endif
}

void FileLogger::resetForTesting() {
    const QMutexLocker lock(&logMutex());
    cachedPath().clear();
}

void FileLogger::dropUploadedPrefix(qint64 bytes) {
    const QMutexLocker lock(&logMutex());
    QFile file(resolve());
    if (!file.open(QIODevice::ReadWrite)) {
        throw std::runtime_error(file.errorString().toStdString());
    }
    // Entries are only ever appended, so the uploaded bytes are still the start of the file.
    const QByteArray rest = file.readAll().mid(bytes);
    if (!file.resize(0) || (!rest.isEmpty() && file.write(rest) != rest.size())) {
        throw std::runtime_error(file.errorString().toStdString());
    }
}
