#include "services/rest/dashboard/widget_settings_service.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"

#include <nlohmann/json.hpp>

QCoro::Task<void> WidgetSettingsService::patchInstance(QString widgetInstanceId,
                                                       nlohmann::ordered_json patch)
{
    HttpRequest request =
        HttpRequest::patch(QStringLiteral("/dashboard/widget-instance/") +
                               RepositoryConventions::pathSegment(widgetInstanceId),
                           std::move(patch));
    const HttpRequest sent = request;
    HttpResponse response = co_await DioClient::instance().request(std::move(request));
    if (response.statusCode() != 200) {
        const int status = response.statusCode();
        throw DioException(DioExceptionType::badResponse, sent, std::move(response),
                           QStringLiteral("Unexpected response (%1)").arg(status));
    }
}
