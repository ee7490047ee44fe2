#include "services/rest/knowledge/research_context_service.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

using Json = nlohmann::ordered_json;

QCoro::Task<QString> ResearchContextService::read()
{
    const HttpResponse response = co_await DioClient::instance().request(
        HttpRequest::get(DioClient::url(QStringLiteral("/user/profile"), MicroserviceHost::api)));
    const Json& body = response.data();
    if (!body.is_object()) {
        throw std::runtime_error("the profile reply is not an object");
    }
    const Json* value = JsonRead::find(body, "researchContext");
    QString text = value && !value->is_null()
                       ? JsonRead::boundedTextForm(*value).value_or(QString())
                       : QString();
    co_return text;
}

QCoro::Task<void> ResearchContextService::write(QString text)
{
    Json body = Json::object();
    body["researchContext"] = text.toStdString();
    co_await DioClient::instance().request(HttpRequest::put(
        DioClient::url(QStringLiteral("/user/profile"), MicroserviceHost::api), std::move(body)));
}
