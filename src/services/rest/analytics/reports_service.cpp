#include "services/rest/analytics/reports_service.h"

#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

constexpr RestCall::Origin kReportsService{lcOffice, "ReportsService"};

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

ReportsListResponse reportsListOf(const nlohmann::ordered_json& body)
{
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
    return result;
}

SpecialReportsListResponse specialReportsOf(const nlohmann::ordered_json& body)
{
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
    return result;
}

// The weekly report of the subject's group, else its first one.
std::optional<QString> latestReportOf(const ReportsListResponse& reports, const QString& subjectId)
{
    for (const ReportGroup& group : reports.groups()) {
        if (group.subjectId != subjectId) {
            continue;
        }
        for (const ReportListItem& report : group.reports) {
            if (report.period == ReportPeriod::weekly) {
                return report.id;
            }
        }
        if (!group.reports.isEmpty()) {
            return group.reports.first().id;
        }
        break;
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<ReportDetail> ReportsService::getReport(QString id) const
{
    return RestCall::json(
        kReportsService.failed("getReport", id),
        [id] {
            return HttpRequest::get(QStringLiteral("/reports/") +
                                    RepositoryConventions::pathSegment(id));
        },
        reportOf);
}

QCoro::Task<ReportsListResponse> ReportsService::list() const
{
    return RestCall::json(kReportsService.failed(QStringLiteral("list")),
                          HttpRequest::get(QStringLiteral("/reports")), reportsListOf);
}

QCoro::Task<SpecialReportsListResponse>
ReportsService::listSpecial(std::optional<QString> capability) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/reports/special"));
    if (capability) {
        request.query.append({QStringLiteral("capability"), *capability});
    }
    return RestCall::json(kReportsService.failed(QStringLiteral("listSpecial")), std::move(request),
                          specialReportsOf);
}

QCoro::Task<std::optional<QString>>
ReportsService::getLatestReportIdForSubject(QString subjectId) const
{
    return RestCall::orElse(
        RestCall::guarded(kReportsService.failed(QStringLiteral("getLatestReportIdForSubject")),
                          [this, subjectId]() -> QCoro::Task<std::optional<QString>> {
                              auto reading = list();
                              co_return latestReportOf(co_await std::move(reading), subjectId);
                          }),
        std::nullopt);
}
