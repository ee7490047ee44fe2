#include "services/stores/file_logger.h"

#include "services/stores/data_folder.h"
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
QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

// The cached file reference: empty until the first write and after a file-system error.
QString& cachedPath()
{
    static QString path;
    return path;
}

qint64& fileLoggerSizeCap()
{
    static qint64 cap = FileLogger::kDefaultSizeCap;
    return cap;
}

// Bumped by every rotation; the upload compares it to know its bytes are still the file's start.
quint64& fileLoggerRotations()
{
    static quint64 rotations = 0;
    return rotations;
}

constexpr QFileDevice::Permissions kFileLoggerOwnerOnly = FileLogger::kOwnerOnly;

constexpr QFileDevice::Permissions kFileLoggerOthers =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Narrows an existing file to the owner; a missing one is left missing.
void restrictFileLoggerFile(const QString& path)
{
    if (QFileInfo::exists(path) && (QFile::permissions(path) & kFileLoggerOthers)) {
        QFile::setPermissions(path, kFileLoggerOwnerOnly);
    }
}

QString fileLoggerSibling(const QString& path, const QString& name)
{
    return QFileInfo(path).absolutePath() + QLatin1Char('/') + name;
}

// Opens the log for appending, created owner-only (no window in which it is wider).
bool openFileLoggerForAppend(QFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                     kFileLoggerOwnerOnly);
}

} // namespace

QString FileLogger::resolve()
{
    auto& cached = cachedPath();
    if (!cached.isEmpty()) {
        return cached;
    }
    const auto folder = DataFolder::path();
    if (!QDir().mkpath(folder)) {
        return {};
    }
    cached = folder + QLatin1Char('/') + fileName();
    // Files written by older versions were readable by every user.
    restrictFileLoggerFile(cached);
    restrictFileLoggerFile(folder + QLatin1Char('/') + previousFileName());
    return cached;
}

void FileLogger::logAndPrint(const QLoggingCategory& category, const QString& message, bool debug)
{
    if (debug) {
        debugPrint(category, message);
    } else {
        consolePrint(category, message);
    }
    log(message);
}

void FileLogger::log(const QString& message)
{
    logAll(QStringList{message});
}

void FileLogger::logAll(const QStringList& messages)
{
    if (messages.isEmpty()) {
        return;
    }
    const QMutexLocker lock(&logMutex());
    const auto path = resolve();
    QString error;
    if (path.isEmpty()) {
        error = QStringLiteral("cannot create the folder of ") + fileName();
    } else {
        const QString stamp =
            QLatin1Char('[') + Timestamp::now().toIso8601() + QStringLiteral("] ");
        QString text;
        for (const QString& message : messages) {
            text += stamp + message + QLatin1Char('\n');
        }
        const QByteArray entry = text.toUtf8();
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
        consolePrint(lcDiag(),
                     QStringLiteral("[FileLogger] write failed, will re-resolve path: ") + error);
    }
}

QString FileLogger::getLogFilePath()
{
    const QMutexLocker lock(&logMutex());
    const auto path = resolve();
    if (!path.isEmpty()) {
        return path;
    }
    return DataFolder::path() + QLatin1Char('/') + fileName();
}

QString FileLogger::getDeviceId()
{
#ifdef Q_OS_WIN
    const QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SQMClient"),
                        QSettings::Registry64Format);
    return key.value(QStringLiteral("MachineId")).toString();
#else
    return QString::fromLatin1(QSysInfo::machineUniqueId());
#endif
}

void FileLogger::resetForTesting()
{
    const QMutexLocker lock(&logMutex());
    cachedPath().clear();
}

void FileLogger::setSizeCapForTesting(qint64 bytes)
{
    const QMutexLocker lock(&logMutex());
    fileLoggerSizeCap() = bytes > 0 ? bytes : kDefaultSizeCap;
}

quint64 FileLogger::rotationCount()
{
    const QMutexLocker lock(&logMutex());
    return fileLoggerRotations();
}

void FileLogger::dropUploadedPrefix(qint64 bytes, quint64 rotation)
{
    const QMutexLocker lock(&logMutex());
    if (fileLoggerRotations() != rotation) {
        consolePrint(lcDiag(),
                     QStringLiteral("[FileLogger] the log rotated during the upload; kept as is"));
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
