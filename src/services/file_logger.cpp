#include "services/file_logger.h"

#include "services/dio_client.h"
#include "services/dio_exception.h"
#include "services/hive_bootstrap.h"
#include "services/secure_store.h"
#include "services/session_keys.h"
#include "utils/clock.h"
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

#include <chrono>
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

QCoro::Task<void> FileLogger::uploadLogFileToBackend() {
    const QString path = getLogFilePath();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0) {
        throw std::runtime_error("No log file found or file is empty");
    }

    const QString deviceId = getDeviceId();
    QString userId = QStringLiteral("unknown");
    try {
        const auto stored = co_await SecureStore::instance().read(SessionKeys::userId);
        if (stored && !stored->isEmpty()) {
            userId = *stored;
        }
    } catch (const SecureStoreError&) {
        // An unreadable store uploads as "unknown".
    }
    const QString stamp = QDateTime::fromMSecsSinceEpoch(Clock::nowMillis(), Qt::LocalTime)
                              .toString(QStringLiteral("ddMMyyHHmmss"));
    const QString uploadName = userId + QLatin1Char('-') + stamp + QStringLiteral(".log");

    const QString copyPath = info.absolutePath() + QLatin1Char('/') + uploadCopyFileName();
    QFile::remove(copyPath);
    if (!QFile::copy(path, copyPath)) {
        QFile::remove(copyPath);
        throw std::runtime_error("Could not copy the log file for the upload");
    }
    QByteArray content;
    {
        QFile copy(copyPath);
        if (!copy.open(QIODevice::ReadOnly)) {
            QFile::remove(copyPath);
            throw std::runtime_error(copy.errorString().toStdString());
        }
        content = copy.readAll();
    }

    std::optional<QString> error;
    try {
        auto request = HttpRequest::post(QStringLiteral("/upload/system-logs"));
        request.multipart = {
            MultipartField{"file", content, uploadName, "text/plain; charset=utf-8"},
            MultipartField{"source", deviceId.toUtf8()},
            MultipartField{"userId", userId.toUtf8()},
            MultipartField{"logType", "debug"},
        };
        request.sendTimeout = std::chrono::seconds(30);
        request.receiveTimeout = std::chrono::seconds(30);
        const auto response = co_await DioClient::instance().request(std::move(request));
        if (response.statusCode() != 200) {
            throw std::runtime_error(
                QStringLiteral("Upload failed with status code: %1")
                    .arg(response.statusCode())
                    .toStdString());
        }
        consolePrint(QStringLiteral("📤 Log file uploaded successfully"));
        dropUploadedPrefix(content.size());
        consolePrint(QStringLiteral("🧼 Log file cleared"));
    } catch (const DioException& e) {
        error = e.type() == DioExceptionType::badResponse && e.statusCode()
                    ? QStringLiteral("Upload failed with status code: %1").arg(*e.statusCode())
                    : e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    QFile::remove(copyPath);
    if (error) {
        consolePrint(QStringLiteral("🚨 Log upload failed: ") + *error);
        throw std::runtime_error(error->toStdString());
    }
}
