#include "services/rest/diagnostics/log_file_upload.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/stores/file_logger.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>

QCoro::Task<void> LogFileUpload::uploadLogFileToBackend()
{
    const QString path = FileLogger::getLogFilePath();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0) {
        throw std::runtime_error("No log file found or file is empty");
    }

    const QString deviceId = FileLogger::getDeviceId();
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

    const QString copyPath =
        info.absolutePath() + QLatin1Char('/') + FileLogger::uploadCopyFileName();
    QFile::remove(copyPath);
    const quint64 rotation = FileLogger::rotationCount();
    QByteArray content;
    {
        // The bytes present now, at most a little over the cap: what is appended meanwhile is
        // not sent and stays in the log.
        QFile source(path);
        QFile copy(copyPath);
        if (!source.open(QIODevice::ReadOnly) ||
            !copy.open(QIODevice::WriteOnly | QIODevice::Truncate, FileLogger::kOwnerOnly)) {
            copy.close();
            QFile::remove(copyPath);
            throw std::runtime_error("Could not copy the log file for the upload");
        }
        const qint64 snapshot = source.size();
        content.reserve(snapshot);
        while (content.size() < snapshot) {
            const QByteArray chunk = source.read(
                std::min(FileLogger::kUploadChunkBytes, snapshot - qint64(content.size())));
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
            throw std::runtime_error(QStringLiteral("Upload failed with status code: %1")
                                         .arg(response.statusCode())
                                         .toStdString());
        }
        consolePrint(lcDiag(), QStringLiteral("📤 Log file uploaded successfully"));
        FileLogger::dropUploadedPrefix(content.size(), rotation);
        consolePrint(lcDiag(), QStringLiteral("🧼 Log file cleared"));
    } catch (const DioException& e) {
        error = e.type() == DioExceptionType::badResponse && e.statusCode()
                    ? QStringLiteral("Upload failed with status code: %1").arg(*e.statusCode())
                    : e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    QFile::remove(copyPath);
    if (error) {
        consolePrint(lcDiag(), QStringLiteral("🚨 Log upload failed: ") + *error);
        throw std::runtime_error(error->toStdString());
    }
}
