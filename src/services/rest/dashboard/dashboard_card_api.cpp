#include "services/rest/dashboard/dashboard_card_api.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/uri_components.h"

#include <nlohmann/json.hpp>

QCoro::Task<void> DashboardCardApi::resync(QString shapeId) const
{
    (void)co_await DioClient::instance().request(
        HttpRequest::post(QStringLiteral("/dashboard/widgets/") +
                          UriComponents::encodePathComponent(shapeId) + QStringLiteral("/resync")));
}

QCoro::Task<QString> DashboardCardApi::digestAudioUrl(QString itemId) const
{
    const HttpResponse response = co_await DioClient::instance().request(
        HttpRequest::post(QStringLiteral("/digest/") + UriComponents::encodePathComponent(itemId) +
                          QStringLiteral("/audio")));
    const nlohmann::ordered_json& body = response.data();
    if (body.is_object() && body.contains("data") && body.at("data").is_object()) {
        const nlohmann::ordered_json& data = body.at("data");
        if (data.contains("audioUrl") && data.at("audioUrl").is_string()) {
            co_return QString::fromStdString(data.at("audioUrl").get<std::string>());
        }
    }
    co_return QString();
}
