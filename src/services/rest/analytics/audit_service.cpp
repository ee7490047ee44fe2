#include "services/rest/analytics/audit_service.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

constexpr RestCall::Origin kAuditService{lcContent, "AuditService"};

RestCall::FailureLine auditServiceFailure(const char* text)
{
    return kAuditService.line(QLatin1String(text), RestCall::namedText);
}

} // namespace

AuditService::AuditService(DioClient& client)
    : m_client(&client)
{
}

QCoro::Task<std::optional<AuditReport>> AuditService::getLatestReport() const
{
    return RestCall::orElse(
        RestCall::json(*m_client, auditServiceFailure("Failed to fetch latest report: "),
                       HttpRequest::get(QStringLiteral("/sm-audit/latest")),
                       [](const Json& body) -> std::optional<AuditReport> {
                           if (!body.is_object() ||
                               JsonRead::lenientText(body, "status") != QStringLiteral("success")) {
                               return std::nullopt;
                           }
                           const Json* data = JsonRead::find(body, "data");
                           if (!data) {
                               return std::nullopt;
                           }
                           return AuditReport::fromJson(*data);
                       }),
        std::nullopt);
}

namespace {

QString auditServiceReportPath(const QString& id, const QString& tail = {})
{
    return QStringLiteral("/sm-audit/reports/") + RepositoryConventions::pathSegment(id) + tail;
}

Json auditServiceTriggerBody(const QStringList& userIds, const QString& startDate,
                             const QString& endDate, bool includeCompetitors,
                             const std::optional<QStringList>& competitorUserIds)
{
    Json body = Json::object();
    body["userIds"] = JsonWrite::textList(userIds);
    body["startDate"] = JsonWrite::text(startDate);
    body["endDate"] = JsonWrite::text(endDate);
    body["includeCompetitors"] = includeCompetitors;
    if (competitorUserIds) {
        body["competitorUserIds"] = JsonWrite::textList(*competitorUserIds);
    }
    return body;
}

} // namespace

QCoro::Task<QList<AuditReport>> AuditService::getReports() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/sm-audit/reports"));
    request.query = {{QStringLiteral("page"), QStringLiteral("1")},
                     {QStringLiteral("limit"), QStringLiteral("10")}};
    return RestCall::orElse(
        RestCall::json(
            *m_client, auditServiceFailure("Failed to fetch reports: "), std::move(request),
            [](const Json& body) {
                QList<AuditReport> reports;
                if (DomainReply::hasSuccessStatus(body)) {
                    const Json* data = JsonRead::find(body, "data");
                    if (data && !data->is_array()) {
                        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data"),
                                            QStringLiteral("expected a list"));
                    }
                    if (data) {
                        for (const Json& entry : *data) {
                            reports.append(AuditReport::fromJson(entry));
                        }
                    }
                }
                return reports;
            }),
        QList<AuditReport>());
}

QCoro::Task<std::optional<AuditReport>> AuditService::getReportDetail(QString reportId) const
{
    return RestCall::orElse(
        RestCall::json(
            *m_client, auditServiceFailure("Failed to fetch report detail: "),
            [reportId] { return HttpRequest::get(auditServiceReportPath(reportId)); },
            [](const Json& body) -> std::optional<AuditReport> {
                const Json* data = JsonRead::find(body, "data");
                if (DomainReply::hasSuccessStatus(body) && data) {
                    return AuditReport::fromJson(*data);
                }
                return std::nullopt;
            }),
        std::nullopt);
}

QCoro::Task<std::optional<QString>> AuditService::getPdfUrl(QString reportId) const
{
    return RestCall::orElse(RestCall::json(
                                *m_client, auditServiceFailure("Failed to get PDF URL: "),
                                [reportId] {
                                    return HttpRequest::get(
                                        auditServiceReportPath(reportId, QStringLiteral("/pdf")));
                                },
                                [](const Json& body) -> std::optional<QString> {
                                    const Json* data = JsonRead::find(body, "data");
                                    if (DomainReply::hasSuccessStatus(body) && data) {
                                        return JsonRead::optionalText(*data, "signedUrl");
                                    }
                                    return std::nullopt;
                                }),
                            std::nullopt);
}

QCoro::Task<AuditTriggerResult>
AuditService::triggerAudit(QStringList userIds, QString startDate, QString endDate,
                           bool includeCompetitors,
                           std::optional<QStringList> competitorUserIds) const
{
    return RestCall::recover(
        RestCall::json(
            *m_client, auditServiceFailure("Failed to trigger audit: "),
            HttpRequest::post(QStringLiteral("/sm-audit"),
                              auditServiceTriggerBody(userIds, startDate, endDate,
                                                      includeCompetitors, competitorUserIds)),
            [](const Json& body) {
                return AuditTriggerResult{DomainReply::hasSuccessStatus(body), std::nullopt};
            }),
        [](const std::exception& error) {
            // The service's own words for a refused start, when it gave some.
            std::optional<QString> message;
            const auto* failed = dynamic_cast<const DioException*>(&error);
            if (failed && failed->response()) {
                message = JsonRead::lenientText(failed->response()->data(), "message");
            }
            return AuditTriggerResult{false,
                                      message.value_or(QStringLiteral("Failed to start audit"))};
        });
}
