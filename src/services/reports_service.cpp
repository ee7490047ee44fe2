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

QCoro::Task<ReportsListResponse> ReportsService::list() const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::get(QStringLiteral("/reports"));
        const HttpResponse response = co_await DioClient::instance().request(request);
        const nlohmann::ordered_json& body = response.data();
        ReportsListResponse result;
        if (body.is_object()) {
            const nlohmann::ordered_json* data = JsonRead::find(body, "data");
            const nlohmann::ordered_json* groups = JsonRead::find(body, "groups");
            if (data && data->is_object()) {
                result = ReportsListResponse::fromJson(*data);
            } else if (groups && groups->is_array()) {
                result = ReportsListResponse::fromJson(body);
            }
        }
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    consolePrint(QStringLiteral("[ReportsService] list failed: ") + AsyncErrors::describe(failure));
    std::rethrow_exception(failure);
}

QCoro::Task<SpecialReportsListResponse>
ReportsService::listSpecial(std::optional<QString> capability) const
{
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/reports/special"));
        if (capability) {
            request.query.append({QStringLiteral("capability"), *capability});
        }
        const HttpResponse response = co_await DioClient::instance().request(request);
        const nlohmann::ordered_json& body = response.data();
        SpecialReportsListResponse result;
        if (body.is_object()) {
            const nlohmann::ordered_json* rows = JsonRead::find(body, "rows");
            const nlohmann::ordered_json* data = JsonRead::find(body, "data");
            if (rows && rows->is_array()) {
                result = SpecialReportsListResponse::fromJson(body);
            } else if (data && data->is_object()) {
                result = SpecialReportsListResponse::fromJson(*data);
            }
        }
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    consolePrint(QStringLiteral("[ReportsService] listSpecial failed: ") +
                 AsyncErrors::describe(failure));
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<QString>>
ReportsService::getLatestReportIdForSubject(QString subjectId) const
{
    std::optional<QString> latest;
    try {
        const ReportsListResponse reports = co_await list();
        for (const ReportGroup& group : reports.groups()) {
            if (group.subjectId != subjectId) {
                continue;
            }
            for (const ReportListItem& report : group.reports) {
                if (report.period == ReportPeriod::weekly) {
                    latest = report.id;
                    break;
                }
            }
            if (!latest && !group.reports.isEmpty()) {
                latest = group.reports.first().id;
            }
            break;
        }
    } catch (...) {
        consolePrint(QStringLiteral("[ReportsService] getLatestReportIdForSubject failed: ") +
                     AsyncErrors::describe(std::current_exception()));
        latest.reset();
    }
    co_return latest;
}
