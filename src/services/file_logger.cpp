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

#include <algorithm>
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

qint64& fileLoggerSizeCap() {
    static qint64 cap = FileLogger::kDefaultSizeCap;
    return cap;
}

// Bumped by every rotation; the upload compares it to know its bytes are still the file's start.
quint64& fileLoggerRotations() {
    static quint64 rotations = 0;
    return rotations;
}

constexpr QFileDevice::Permissions kFileLoggerOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

constexpr QFileDevice::Permissions kFileLoggerOthers =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Narrows an existing file to the owner; a missing one is left missing.
void restrictFileLoggerFile(const QString& path) {
    if (QFileInfo::exists(path) && (QFile::permissions(path) & kFileLoggerOthers)) {
        QFile::setPermissions(path, kFileLoggerOwnerOnly);
    }
}

QString fileLoggerSibling(const QString& path, const QString& name) {
    return QFileInfo(path).absolutePath() + QLatin1Char('/') + name;
}

// Opens the log for appending, created owner-only (no window in which it is wider).
bool openFileLoggerForAppend(QFile& file) {
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                     kFileLoggerOwnerOnly);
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
    // Files written by older versions were readable by every user.
    restrictFileLoggerFile(cached);
    restrictFileLoggerFile(folder + QLatin1Char('/') + previousFileName());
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
        if (!openFileLoggerForAppend(file)) {
            error = file.errorString();
        } else {
            const qint64 size = file.size();
            if (size > 0 && size + entry.size() > fileLoggerSizeCap()) {
                file.close();
                const QString previous = fileLoggerSibling(path, previousFileName());
                QFile::remove(previous);
                // When the move fails the file is kept and grows: losing lines is worse.
                if (QFile::rename(path, previous)) {
                    ++fileLoggerRotations();
                }
                if (!openFileLoggerForAppend(file)) {
                    error = file.errorString();
                }
            }
            if (error.isEmpty() && file.write(entry) != entry.size()) {
                error = file.errorString();
            }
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

void FileLogger::setSizeCapForTesting(qint64 bytes) {
    const QMutexLocker lock(&logMutex());
    fileLoggerSizeCap() = bytes > 0 ? bytes : kDefaultSizeCap;
}

quint64 FileLogger::rotationCount() {
    const QMutexLocker lock(&logMutex());
    return fileLoggerRotations();
}

void FileLogger::dropUploadedPrefix(qint64 bytes, quint64 rotation) {
    const QMutexLocker lock(&logMutex());
    if (fileLoggerRotations() != rotation) {
        consolePrint(QStringLiteral("[FileLogger] the log rotated during the upload; kept as is"));
        return;
    }
    QFile file(resolve());
    if (!file.open(QIODevice::ReadWrite)) {
        throw std::runtime_error(file.errorString().toStdString());
    }
    // Entries are only ever appended and the file did not rotate, so the uploaded bytes are
    // still its start. What came after them moves to the front, one chunk at a time.
    const qint64 size = file.size();
    qint64 readAt = std::min(bytes, size);
    qint64 writeAt = 0;
    while (readAt < size) {
        if (!file.seek(readAt)) {
            throw std::runtime_error(file.errorString().toStdString());
        }
        const QByteArray chunk = file.read(std::min(kUploadChunkBytes, size - readAt));
        if (chunk.isEmpty() || !file.seek(writeAt) || file.write(chunk) != chunk.size()) {
            throw std::runtime_error(file.errorString().toStdString());
        }
        readAt += chunk.size();
        writeAt += chunk.size();
    }
    if (!file.resize(writeAt)) {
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
    const quint64 rotation = rotationCount();
    QByteArray content;
    {
        // The bytes present now, at most a little over the cap: what is appended meanwhile is
        // not sent and stays in the log.
        QFile source(path);
        QFile copy(copyPath);
        if (!source.open(QIODevice::ReadOnly) ||
            !copy.open(QIODevice::WriteOnly | QIODevice::Truncate, kFileLoggerOwnerOnly)) {
            copy.close();
            QFile::remove(copyPath);
            throw std::runtime_error("Could not copy the log file for the upload");
        }
        const qint64 snapshot = source.size();
        content.reserve(snapshot);
        while (content.size() < snapshot) {
            const QByteArray chunk =
                source.read(std::min(kUploadChunkBytes, snapshot - content.size()));
            if (chunk.isEmpty() || copy.write(chunk) != chunk.size()) {
                copy.close();
                QFile::remove(copyPath);
                throw std::runtime_error("Could not copy the log file for the upload");
            }
            content.append(chunk);
        }
    }
    if (content.isEmpty()) {
        QFile::remove(copyPath);
        throw std::runtime_error("No log file found or file is empty");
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
        dropUploadedPrefix(content.size(), rotation);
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
