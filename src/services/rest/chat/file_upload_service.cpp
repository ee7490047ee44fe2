#include "services/rest/chat/file_upload_service.h"

#include "models/existing_document_match.h"
#include "services/net/dio_client.h"
#include "services/net/dio_error_rules.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <typeinfo>

// The public address of the object store, for replies that name a bucket and a path instead
// of an address. A build setting.
#ifndef KELD_OBJECT_STORE_PUBLIC_URL
#define KELD_OBJECT_STORE_PUBLIC_URL "https://storage.quobel.app/"
#endif

namespace {

constexpr qint64 kMaxBytes = 26214400;

using Json = nlohmann::ordered_json;

Attachment failed(const Attachment& attachment, const QString& message)
{
    return attachment.copyWith({.errorMessage = message, .uploadStatus = UploadStatus::Error});
}

// The first item of a non-empty list, which must be an object; null for anything but a
// non-empty list.
const Json* firstObjectOf(const Json& list)
{
    if (!list.is_array() || list.empty()) {
        return nullptr;
    }
    if (!list.front().is_object()) {
        throw std::runtime_error("the uploaded file's entry is not an object");
    }
    return &list.front();
}

const Json* fileUploadServiceMember(const Json& object, const char* key)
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
    if (const Json* files = fileUploadServiceMember(body, "files")) {
        if (const Json* file = firstObjectOf(*files)) {
            return {file, nullptr};
        }
    }
    if (const Json* dups = fileUploadServiceMember(body, "duplicates");
        dups && dups->is_array() && !dups->empty()) {
        return {nullptr, &dups->front()};
    }
    const Json* data = fileUploadServiceMember(body, "data");
    if (!data) {
        return {};
    }
    if (const Json* file = firstObjectOf(*data)) {
        return {file, nullptr};
    }
    if (const Json* ok = fileUploadServiceMember(*data, "successful")) {
        if (const Json* file = firstObjectOf(*ok)) {
            return {file, nullptr};
        }
    }
    if (const Json* dups = fileUploadServiceMember(*data, "duplicates");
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
    const Json* value = fileUploadServiceMember(object, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

// The uploaded file's id: absent or null gives none; any other value that is not text is a
// reply the client cannot use.
std::optional<QString> idOf(const Json& file)
{
    const Json* value = fileUploadServiceMember(file, "id");
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw std::runtime_error("the uploaded file's id is not text");
    }
    return QString::fromStdString(value->get<std::string>());
}

// "url", or the object store's public address of "bucketName" and "path".
std::optional<QString> extractFileUrl(const Json& file)
{
    if (fileUploadServiceMember(file, "url")) {
        return textMember(file, "url");
    }
    const std::optional<QString> bucket = textMember(file, "bucketName");
    const std::optional<QString> path = textMember(file, "path");
    if (bucket && path) {
        return QStringLiteral(KELD_OBJECT_STORE_PUBLIC_URL) + *bucket + QLatin1Char('/') + *path;
    }
    return std::nullopt;
}

std::optional<ExistingDocumentMatch> extractDuplicateMatch(const Json& entry)
{
    const Json* existing = fileUploadServiceMember(entry, "existing");
    if (!existing || !existing->is_object()) {
        return std::nullopt;
    }
    ExistingDocumentMatch match = ExistingDocumentMatch::fromJson(*existing);
    if (!match.isValid()) {
        return std::nullopt;
    }
    return match;
}

// A content type the part header can carry: "type/subtype" of token characters, optionally
// with parameters, and nothing that could end the header line.
bool isWellFormedMimeType(const QString& mimeType)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+(\s*;\s*[A-Za-z0-9!#$&^_.+-]+=("[^"\r\n]*"|[A-Za-z0-9!#$&^_.+-]+))*$)"));
    return form.match(mimeType).hasMatch();
}

int percentOf(qint64 sent, qint64 total)
{
    return static_cast<int>(
        std::lround(static_cast<double>(sent) * 100.0 / static_cast<double>(total)));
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
    try {
        if (!isWellFormedMimeType(attachment.mimeType())) {
            // Not echoed: the text may hold line breaks.
            throw std::invalid_argument("malformed MIME type");
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(file.errorString().toStdString());
        }
        HttpRequest request = HttpRequest::post(QStringLiteral("/upload/multiple"));
        request.multipart = {
            {"files", file.readAll(), attachment.fileName(), attachment.mimeType().toUtf8()},
            {"fileType", wireText(attachment.fileType()).toUtf8()},
            {"metadata", QByteArray(R"({"tags":[]})")},
        };
        file.close();
        if (onProgress) {
            request.onSendProgress = [onProgress](qint64 sent, qint64 total) {
                if (total > 0) {
                    onProgress(percentOf(sent, total));
                }
            };
        }
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        const ReplyReading reading = readReply(response.data());
        if (reading.duplicate) {
            if (const auto match = extractDuplicateMatch(*reading.duplicate)) {
                debugPrint(lcNet(), QStringLiteral("[FileUploadService] ") + attachment.fileName() +
                                        QStringLiteral(" is already stored as ") +
                                        match->fileName() + QStringLiteral(" (") + match->id() +
                                        QLatin1Char(')'));
                co_return attachment.copyWith({.duplicateOf = *match,
                                               .uploadProgress = 100,
                                               .uploadStatus = UploadStatus::Duplicate});
            }
        } else if (reading.file) {
            if (const std::optional<QString> url = extractFileUrl(*reading.file)) {
                co_return attachment.copyWith({.id = idOf(*reading.file).value_or(attachment.id()),
                                               .uploadProgress = 100,
                                               .uploadStatus = UploadStatus::Success,
                                               .url = *url});
            }
        }
        debugPrint(lcNet(),
                   QStringLiteral("[FileUploadService] Upload reply without an address: ") +
                       DioErrorRules::loggableBody(response.data()));
        co_return failed(attachment, QStringLiteral("Upload failed: No URL returned"));
    } catch (const DioException& error) {
        const auto status = error.statusCode();
        debugPrint(
            lcNet(),
            QStringLiteral("[FileUploadService] ") + dioExceptionTypeName(error.type()) +
                QStringLiteral(": ") + error.message() + QStringLiteral(" (status ") +
                (status ? QString::number(*status) : QStringLiteral("none")) +
                QStringLiteral(") ") +
                (error.response() ? QString::fromUtf8(error.response()->bytes()) : QString()));
        co_return failed(attachment, error.message().isEmpty() ? QStringLiteral("Upload failed")
                                                               : error.message());
    } catch (const std::exception& error) {
        debugPrint(lcNet(), QStringLiteral("[FileUploadService] ") +
                                QString::fromUtf8(error.what()) + QStringLiteral(" (") +
                                QString::fromUtf8(typeid(error).name()) + QLatin1Char(')'));
        co_return failed(attachment,
                         QStringLiteral("Upload failed: ") + QString::fromUtf8(error.what()));
    }
}
