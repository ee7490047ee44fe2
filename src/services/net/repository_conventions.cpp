#include "services/net/repository_conventions.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_exception.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <QUrl>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

bool hasText(const Json& object, const char* key, const char* text)
{
    const Json* value = JsonRead::find(object, key);
    return value && value->is_string() && value->get_ref<const std::string&>() == text;
}

bool isTrue(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

Json dataOf(const Json& body)
{
    const Json* data = JsonRead::find(body, "data");
    return data ? *data : Json();
}

} // namespace

std::optional<Json> RepositoryConventions::statusEnvelope(const Json& body)
{
    if (body.is_null()) {
        return std::nullopt;
    }
    JsonRead::requireObject(body);
    if (!hasText(body, "status", "success")) {
        return std::nullopt;
    }
    return dataOf(body);
}

std::optional<Json> RepositoryConventions::successFlag(const Json& body)
{
    if (body.is_null()) {
        return std::nullopt;
    }
    JsonRead::requireObject(body);
    if (!isTrue(body, "success")) {
        return std::nullopt;
    }
    return dataOf(body);
}

std::optional<Json> RepositoryConventions::lenientEnvelope(const Json& body)
{
    if (body.is_null()) {
        return std::nullopt;
    }
    JsonRead::requireObject(body);
    const Json* data = JsonRead::find(body, "data");
    if (!isTrue(body, "success") && !hasText(body, "status", "success") && !data) {
        return std::nullopt;
    }
    return data ? *data : body;
}

std::optional<Json> RepositoryConventions::okEnvelope(const Json& body, OkStatuses accepted)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const bool ok = hasText(body, "status", "ok") ||
                    (accepted == OkStatuses::okOrSuccess && hasText(body, "status", "success"));
    if (!ok) {
        return std::nullopt;
    }
    Json data = dataOf(body);
    requireObject(data, "data");
    return data;
}

Json RepositoryConventions::unwrappedPayload(const Json& body)
{
    if (const Json* data = JsonRead::lenientObject(body, "data")) {
        return *data;
    }
    if (body.is_object()) {
        return body;
    }
    return Json::object();
}

RepositoryConventions::Query RepositoryConventions::pageQuery(const PaginationParams& request,
                                                              const std::optional<QString>& search)
{
    Query query;
    for (const auto& [key, value] : request.toQueryParams().queryItems(QUrl::FullyDecoded)) {
        query.append({key, value});
    }
    if (search && !search->isEmpty()) {
        query.append({QStringLiteral("search"), *search});
    }
    return query;
}

QString RepositoryConventions::pathSegment(const QString& id)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..")) {
        throw RepositoryException(QStringLiteral("Not a usable id for a request path"));
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QCoro::Task<void> RepositoryConventions::sendIgnoringBody(DioClient& client, HttpRequest request)
{
    try {
        (void)co_await client.request(std::move(request));
    } catch (const DioException& error) {
        if (!isAnsweredSuccess(error)) {
            throw;
        }
    }
}

bool RepositoryConventions::isAnsweredSuccess(const DioException& error)
{
    return error.response() && error.response()->isSuccess();
}

QString RepositoryConventions::errorText(const std::exception& error)
{
    if (const auto* read = dynamic_cast<const JsonReadError*>(&error)) {
        return QStringLiteral("JsonReadError: ") + read->message();
    }
    return QString::fromUtf8(error.what());
}

void RepositoryConventions::logFailure(const QLoggingCategory& category, const QString& tag,
                                       const QString& text, const std::exception& error)
{
    consolePrint(category, QLatin1Char('[') + tag + QStringLiteral("] ") + text +
                               QStringLiteral(": ") + errorText(error));
}

void RepositoryConventions::requireObject(const Json& value, const char* key)
{
    if (!value.is_object()) {
        throw JsonReadError(
            JsonReadError::Kind::Type, QString::fromLatin1(key),
            QStringLiteral("expected an object, found %1").arg(JsonRead::typeName(value)));
    }
}
