#include "services/audit_service.h"

#include "services/dio_client.h"
#include "services/dio_exception.h"
#include "services/domain_reply.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

AuditService::AuditService(DioClient& client)
    : m_client(&client)
{
}

QCoro::Task<std::optional<AuditReport>> AuditService::getLatestReport() const
{
    // Only the client is used after the first suspension, never this object.
    DioClient* client = m_client;
    try {
        const HttpResponse response =
            co_await client->request(HttpRequest::get(QStringLiteral("/sm-audit/latest")));
        const Json& body = response.data();
        if (!body.is_object() ||
            JsonRead::lenientText(body, "status") != QStringLiteral("success")) {
            co_return std::nullopt;
        }
        const Json* data = JsonRead::find(body, "data");
        if (!data) {
            co_return std::nullopt;
        }
        AuditReport report = AuditReport::fromJson(*data);
        co_return std::optional<AuditReport>(std::move(report));
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[AuditService] Failed to fetch latest report: ") +
                     RepositoryConventions::errorText(error));
    }
    co_return std::nullopt;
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
    DioClient* client = m_client;
    QList<AuditReport> reports;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/sm-audit/reports"));
        request.query = {{QStringLiteral("page"), QStringLiteral("1")},
                         {QStringLiteral("limit"), QStringLiteral("10")}};
        const HttpResponse response = co_await client->request(request);
        const Json& body = response.data();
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
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[AuditService] Failed to fetch reports: ") +
                     RepositoryConventions::errorText(error));
        reports.clear();
    }
    co_return reports;
}

QCoro::Task<std::optional<AuditReport>> AuditService::getReportDetail(QString reportId) const
{
    DioClient* client = m_client;
    std::optional<AuditReport> report;
    try {
        const HttpRequest request = HttpRequest::get(auditServiceReportPath(reportId));
        const HttpResponse response = co_await client->request(request);
        const Json* data = JsonRead::find(response.data(), "data");
        if (DomainReply::hasSuccessStatus(response.data()) && data) {
            report = AuditReport::fromJson(*data);
        }
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[AuditService] Failed to fetch report detail: ") +
                     RepositoryConventions::errorText(error));
        report.reset();
    }
    co_return report;
}

QCoro::Task<std::optional<QString>> AuditService::getPdfUrl(QString reportId) const
{
    DioClient* client = m_client;
    std::optional<QString> url;
    try {
        const HttpRequest request =
            HttpRequest::get(auditServiceReportPath(reportId, QStringLiteral("/pdf")));
        const HttpResponse response = co_await client->request(request);
        const Json* data = JsonRead::find(response.data(), "data");
        if (DomainReply::hasSuccessStatus(response.data()) && data) {
            url = JsonRead::optionalText(*data, "signedUrl");
        }
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[AuditService] Failed to get PDF URL: ") +
                     RepositoryConventions::errorText(error));
        url.reset();
    }
    co_return url;
}

QCoro::Task<AuditTriggerResult>
AuditService::triggerAudit(QStringList userIds, QString startDate, QString endDate,
                           bool includeCompetitors, std::optional<QStringList> competitorUserIds) const
{
    DioClient* client = m_client;
    const QString fallback = QStringLiteral("Failed to start audit");
    try {
        const HttpRequest request = HttpRequest::post(
            QStringLiteral("/sm-audit"), auditServiceTriggerBody(userIds, startDate, endDate,
                                                                 includeCompetitors,
                                                                 competitorUserIds));
        const HttpResponse response = co_await client->request(request);
        co_return AuditTriggerResult{DomainReply::hasSuccessStatus(response.data()), std::nullopt};
    } catch (const DioException& error) {
        consolePrint(QStringLiteral("[AuditService] Failed to trigger audit: ") +
                     RepositoryConventions::errorText(error));
        std::optional<QString> message;
        if (error.response()) {
            message = JsonRead::lenientText(error.response()->data(), "message");
        }
        co_return AuditTriggerResult{false, message.value_or(fallback)};
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[AuditService] Failed to trigger audit: ") +
                     RepositoryConventions::errorText(error));
    }
    co_return AuditTriggerResult{false, fallback};
}
