#include "services/rest/connections/cloud_connector_service.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

QString cloudConnectorUrl(const QString& provider, const QString& action)
{
    return DioClient::url(QStringLiteral("/oauth/cloud/") +
                              RepositoryConventions::pathSegment(provider) + QLatin1Char('/') +
                              action,
                          MicroserviceHost::auth);
}

bool cloudConnectorSucceeded(const Json& body)
{
    return body.is_object() && JsonRead::lenientText(body, "status") == QLatin1String("success");
}

} // namespace

QCoro::Task<QList<CloudTrackingSurface>> CloudConnectorService::fetchSurfaces(QString provider)
{
    HttpRequest request = HttpRequest::get(cloudConnectorUrl(provider, QStringLiteral("surfaces")));
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const Json& body = response.data();
    if (!cloudConnectorSucceeded(body)) {
        throw std::runtime_error("cloud_surfaces_failed");
    }
    QList<CloudTrackingSurface> surfaces;
    JsonRead::forEachObject(body, "surfaces", [&surfaces](const Json& element) {
        surfaces.append(CloudTrackingSurface::fromJson(element));
    });
    co_return surfaces;
}

QCoro::Task<CloudGrantRecipe> CloudConnectorService::fetchGrantRecipe(QString provider,
                                                                      QStringList surfaceKeys)
{
    Json body = Json::object();
    body["surfaces"] = JsonWrite::textList(surfaceKeys);
    HttpRequest request = HttpRequest::post(
        cloudConnectorUrl(provider, QStringLiteral("grant-recipe")), std::move(body));
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const Json& reply = response.data();
    const Json* recipe =
        cloudConnectorSucceeded(reply) ? JsonRead::lenientObject(reply, "recipe") : nullptr;
    if (!recipe) {
        throw std::runtime_error("cloud_grant_recipe_failed");
    }
    co_return CloudGrantRecipe::fromJson(*recipe);
}
