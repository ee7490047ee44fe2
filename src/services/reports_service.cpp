#include "services/reports_service.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {

ReportDetail reportOf(const nlohmann::ordered_json& body)
{
    if (body.is_object()) {
        const nlohmann::ordered_json* id = JsonRead::find(body, "id");
        if (id && id->is_string()) {
            return ReportDetail::fromJson(body);
        }
        const nlohmann::ordered_json* data = JsonRead::find(body, "data");
        if (data && data->is_object()) {
            return ReportDetail::fromJson(*data);
        }
    }
    throw JsonReadError(JsonReadError::Kind::Format, QString(),
                        QStringLiteral("Unexpected /reports/:id response shape"));
}

} // namespace

QCoro::Task<ReportDetail> ReportsService::getReport(QString id) const
{
    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await DioClient::instance().request(HttpRequest::get(
            QStringLiteral("/reports/") + RepositoryConventions::pathSegment(id)));
        auto report = reportOf(response.data());
        co_return report;
    } catch (...) {
        failure = std::current_exception();
    }
    consolePrint(QStringLiteral("[ReportsService] getReport(") + id + QStringLiteral(") failed: ") +
                 AsyncErrors::describe(failure));
    std::rethrow_exception(failure);
}
