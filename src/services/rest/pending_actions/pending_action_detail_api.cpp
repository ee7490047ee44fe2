#include "services/rest/pending_actions/pending_action_detail_api.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "utils/download_file_names.h"

#include <QFile>

#include <memory>
#include <stdexcept>

namespace PendingActionDetailApi {

namespace {

constexpr const char* kApproveTail = "/approve";
constexpr const char* kRejectTail = "/reject";
constexpr const char* kRegenerateTail = "/regenerate-draft";

Json markedPostedBody(const QString& postedAt)
{
    Json body = Json::object();
    body["manuallyPosted"] = true;
    body["postedAt"] = postedAt.toStdString();
    return body;
}

constexpr qint64 kMaxDownloadBytes = 2LL * 1024 * 1024 * 1024;

Json reasonBodyForDetailApi(const QString& key, const QString& value)
{
    Json body = Json::object();
    const QString trimmed = value.trimmed();
    if (!trimmed.isEmpty()) {
        body[key.toStdString()] = trimmed.toStdString();
    }
    return body;
}

QString broadcastPathForDetailApi(const QString& id, const char* tail = "")
{
    return QStringLiteral("/broadcast/pending-actions/") + RepositoryConventions::pathSegment(id) +
           QString::fromLatin1(tail);
}

QString actionPathForDetailApi(const QString& id, const char* tail)
{
    return QStringLiteral("/pending-actions/") + RepositoryConventions::pathSegment(id) +
           QString::fromLatin1(tail);
}

QCoro::Task<HttpResponse> sendForDetailApi(HttpRequest request)
{
    co_return co_await DioClient::instance().request(std::move(request));
}

} // namespace

QCoro::Task<Json> load(QString id)
{
    const HttpResponse response =
        co_await sendForDetailApi(HttpRequest::get(broadcastPathForDetailApi(id)));
    co_return response.data();
}

std::optional<Json> recordOf(const Json& body)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto status = body.find("status");
    const auto success = body.find("success");
    const bool accepted =
        (status != body.end() && status->is_string() && status->get<std::string>() == "success") ||
        (success != body.end() && success->is_boolean() && success->get<bool>());
    if (!accepted) {
        return std::nullopt;
    }
    const auto data = body.find("data");
    const Json value = data == body.end() ? Json() : *data;
    if (value.is_object()) {
        return value;
    }
    return Json{{"data", value}};
}

QCoro::Task<HttpResponse> approveBroadcast(QString id)
{
    const QString path = broadcastPathForDetailApi(id, kApproveTail);
    co_return co_await sendForDetailApi(HttpRequest::post(path));
}

QCoro::Task<HttpResponse> markBroadcastPosted(QString id, QString postedAt)
{
    co_return co_await sendForDetailApi(
        HttpRequest::post(broadcastPathForDetailApi(id, kApproveTail), markedPostedBody(postedAt)));
}

QCoro::Task<HttpResponse> rejectBroadcast(QString id, QString reason)
{
    co_return co_await sendForDetailApi(
        HttpRequest::post(broadcastPathForDetailApi(id, kRejectTail),
                          reasonBodyForDetailApi(QStringLiteral("reason"), reason)));
}

QCoro::Task<HttpResponse> approve(QString id, QString draftText)
{
    co_return co_await sendForDetailApi(
        HttpRequest::post(actionPathForDetailApi(id, kApproveTail),
                          reasonBodyForDetailApi(QStringLiteral("draftText"), draftText)));
}

QCoro::Task<HttpResponse> reject(QString id, QString reason)
{
    co_return co_await sendForDetailApi(
        HttpRequest::post(actionPathForDetailApi(id, kRejectTail),
                          reasonBodyForDetailApi(QStringLiteral("reason"), reason)));
}

QCoro::Task<HttpResponse> regenerateDraft(QString id, std::optional<QString> guidance)
{
    const QString text = guidance.has_value() ? *guidance : QString();
    HttpRequest request =
        HttpRequest::post(actionPathForDetailApi(id, kRegenerateTail),
                          reasonBodyForDetailApi(QStringLiteral("guidance"), text));
    co_return co_await sendForDetailApi(std::move(request));
}

std::optional<QString> messageOf(const Json& body)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto message = body.find("message");
    if (message == body.end() || !message->is_string()) {
        return std::nullopt;
    }
    const QString trimmed = QString::fromStdString(message->get<std::string>()).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<QString> operatorMessageOf(const Json& body)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto value = body.find("operatorMessage");
    if (value == body.end() || value->is_null()) {
        return std::nullopt;
    }
    const QString text = (value->is_string() ? QString::fromStdString(value->get<std::string>())
                                             : QString::fromStdString(value->dump()))
                             .trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> serverErrorMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DioException& failure) {
        if (failure.response()) {
            return messageOf(failure.response()->data());
        }
    } catch (...) {
    }
    return std::nullopt;
}

QString bodyShapeForLog(const Json& body)
{
    if (!body.is_object()) {
        return QString::fromLatin1(body.type_name());
    }
    QStringList keys;
    for (const auto& [key, value] : body.items()) {
        keys.append(QString::fromStdString(key));
    }
    return QStringLiteral("{keys: ") + keys.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QCoro::Task<QString> download(QUrl url, QString folder, QString fileName)
{
    std::shared_ptr<QFile> file(DownloadFileNames::createUnique(folder, fileName).release());
    if (!file) {
        throw std::runtime_error("no file can be made for this download");
    }
    HttpRequest request = HttpRequest::get(url.toString(QUrl::FullyEncoded));
    request.rawResponse = true;
    // Media files outgrow the client's cap for replies; they keep a cap of their own.
    request.maxReplyBytes = kMaxDownloadBytes;
    bool writeFailed = false;
    request.onReplyChunk = [file, &writeFailed](QByteArrayView chunk) {
        if (file->write(chunk.data(), chunk.size()) != chunk.size()) {
            writeFailed = true;
            return false;
        }
        return true;
    };
    try {
        co_await DioClient::instance().request(std::move(request));
    } catch (...) {
        file->remove();
        throw;
    }
    if (writeFailed || !file->flush()) {
        file->remove();
        throw std::runtime_error("the downloaded file could not be written");
    }
    file->close();
    co_return file->fileName();
}

} // namespace PendingActionDetailApi
