#include "services/file_upload_service.h"

#include "models/existing_document_match.h"
#include "services/dio_client.h"
#include "services/dio_exception.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "utils/console.h"

#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace {

constexpr qint64 kMaxBytes = 26214400;

using Json = nlohmann::ordered_json;

Attachment failed(const Attachment& attachment, const QString& message)
{
    return attachment.copyWith(
        {.errorMessage = message, .uploadStatus = UploadStatus::Error});
}

const Json* firstObjectOf(const Json& list)
{
    if (!list.is_array() || list.empty() || !list.front().is_object()) {
        return nullptr;
    }
    return &list.front();
}

const Json* member(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The uploaded file's object or the duplicate entry, by the reply shapes the service uses.
struct ReplyReading {
    const Json* file = nullptr;
    const Json* duplicate = nullptr;
};

ReplyReading readReply(const Json& body)
{
    if (const Json* file = firstObjectOf(body)) {
        return {file, nullptr};
    }
    if (const Json* files = member(body, "files"); files && firstObjectOf(*files)) {
        return {firstObjectOf(*files), nullptr};
    }
    if (const Json* dups = member(body, "duplicates"); dups && dups->is_array() && !dups->empty()) {
        return {nullptr, &dups->front()};
    }
    const Json* data = member(body, "data");
    if (!data) {
        return {};
    }
    if (const Json* file = firstObjectOf(*data)) {
        return {file, nullptr};
    }
    if (const Json* ok = member(*data, "successful"); ok && firstObjectOf(*ok)) {
        return {firstObjectOf(*ok), nullptr};
    }
    if (const Json* dups = member(*data, "duplicates");
        dups && dups->is_array() && !dups->empty()) {
        return {nullptr, &dups->front()};
    }
    if (data->is_object()) {
        return {data, nullptr};
    }
    return {};
}

std::optional<QString> textMember(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

} // namespace

FileUploadService& FileUploadService::instance()
{
    static FileUploadService service;
    return service;
}

FileUploadService::Upload FileUploadService::upload()
{
    return [](Attachment attachment, Progress onProgress) {
        return instance().uploadFile(std::move(attachment), std::move(onProgress));
    };
}

QCoro::Task<Attachment> FileUploadService::uploadFile(Attachment attachment,
                                                      Progress onProgress) const
{
    if (!attachment.localPath() || attachment.localPath()->isEmpty()) {
        co_return failed(attachment, QStringLiteral("No local file path provided"));
    }
    const QFileInfo info(*attachment.localPath());
    if (!info.exists() || !info.isFile()) {
        co_return failed(attachment, QStringLiteral("File not found"));
    }
    if (info.size() > kMaxBytes) {
        co_return failed(attachment, QStringLiteral("File exceeds 25MB limit"));
    }
    if (onProgress) {
        onProgress(0);
    }
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        co_return failed(attachment, QStringLiteral("Upload failed: ") + file.errorString());
    }
    HttpRequest request = HttpRequest::post(QStringLiteral("/upload/multiple"));
    request.multipart = {
        {"files", file.readAll(), attachment.fileName(), attachment.mimeType().toUtf8()},
        {"fileType", wireText(attachment.fileType()).toUtf8()},
        {"metadata", QByteArray(R"({"tags":[]})")},
    };
    file.close();
    try {
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        const ReplyReading reading = readReply(response.data());
        if (reading.duplicate) {
            const Json* existing = member(*reading.duplicate, "existing");
            if (existing && existing->is_object()) {
                const ExistingDocumentMatch match = ExistingDocumentMatch::fromJson(*existing);
                if (match.isValid()) {
                    debugPrint(QStringLiteral("[FileUploadService] ") + attachment.fileName() +
                               QStringLiteral(" is already stored as ") + match.fileName() +
                               QStringLiteral(" (") + match.id() + QLatin1Char(')'));
                    co_return attachment.copyWith({.duplicateOf = match,
                                                   .uploadProgress = 100,
                                                   .uploadStatus = UploadStatus::Duplicate});
                }
            }
        } else if (reading.file) {
            if (const std::optional<QString> url = textMember(*reading.file, "url")) {
                co_return attachment.copyWith(
                    {.id = textMember(*reading.file, "id").value_or(attachment.id()),
                     .uploadProgress = 100,
                     .uploadStatus = UploadStatus::Success,
                     .url = *url});
            }
        }
        debugPrint(QStringLiteral("[FileUploadService] Upload reply without an address"));
        co_return failed(attachment, QStringLiteral("Upload failed: No URL returned"));
    } catch (const DioException& error) {
        debugPrint(QStringLiteral("[FileUploadService] ") + dioExceptionTypeName(error.type()) +
                   QStringLiteral(": ") + error.message());
        co_return failed(attachment, error.message().isEmpty() ? QStringLiteral("Upload failed")
                                                               : error.message());
    } catch (const std::exception& error) {
        co_return failed(attachment,
                         QStringLiteral("Upload failed: ") + QString::fromUtf8(error.what()));
    }
}
