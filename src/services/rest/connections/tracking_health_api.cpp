#include "services/rest/connections/tracking_health_api.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"

#include <nlohmann/json.hpp>

namespace {

QString trackingHealthStreamPath(const QString& streamId)
{
    return QStringLiteral("/bios/input-streams/") + RepositoryConventions::pathSegment(streamId);
}

} // namespace

QCoro::Task<void> TrackingHealthApi::pause(QString streamId) const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["status"] = "PAUSED";
    HttpRequest request = HttpRequest::patch(trackingHealthStreamPath(streamId), std::move(body));
    co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
}

QCoro::Task<void> TrackingHealthApi::reportBroken(QString streamId) const
{
    HttpRequest request =
        HttpRequest::post(trackingHealthStreamPath(streamId) + QStringLiteral("/report-broken"));
    co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
}
