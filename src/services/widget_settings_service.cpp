#include "services/widget_settings_service.h"

#include "services/dio_client.h"
#include "services/dio_exception.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"

#include <nlohmann/json.hpp>

QCoro::Task<void> WidgetSettingsService::patchInstance(QString widgetInstanceId,
                                                       nlohmann::ordered_json patch)
{
    HttpRequest request = HttpRequest::patch(
        QStringLiteral("/dashboard/widget-instance/") + RepositoryConventions::pathSegment(widgetInstanceId),
        std::move(patch));
    const HttpRequest sent = request;
    HttpResponse response = co_await DioClient::instance().request(std::move(request));
    if (response.statusCode() != 200) {
        const int status = response.statusCode();
        throw DioException(DioExceptionType::badResponse, sent, std::move(response),
                           QStringLiteral("Unexpected response (%1)").arg(status));
    }
}
