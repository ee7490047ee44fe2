#include "services/rest/knowledge/mentions_dossier_service.h"

#include "services/net/dio_client.h"
#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

QString mentionsDossierReportPath(const QString& id, const QString& tail = {})
{
    return QStringLiteral("/dossier/mentions/reports/") + RepositoryConventions::pathSegment(id) +
           tail;
}

// The body's "message" in its text form, else the fallback.
QString mentionsDossierMessage(const Json& body, const QString& fallback)
{
    if (!body.is_object()) {
        return fallback;
    }
    const Json* message = JsonRead::find(body, "message");
    if (!message) {
        return fallback;
    }
    return JsonRead::boundedTextForm(*message).value_or(fallback);
}

Json mentionsDossierBody(const MentionsDossierService::DossierRequest& request)
{
    Json body = Json::object();
    body["subjectName"] = JsonWrite::text(request.subjectName);
    body["recipientEmail"] = JsonWrite::text(request.recipientEmail);
    if (!request.aliases.isEmpty()) {
        body["aliases"] = JsonWrite::textList(request.aliases);
    }
    Json handles = Json::object();
    if (request.twitterHandle && !request.twitterHandle->isEmpty()) {
        handles["twitter"] = JsonWrite::text(*request.twitterHandle);
    }
    if (request.linkedinHandle && !request.linkedinHandle->isEmpty()) {
        handles["linkedin"] = JsonWrite::text(*request.linkedinHandle);
    }
    if (!handles.empty()) {
        body["socialHandles"] = std::move(handles);
    }
    if (!request.regions.isEmpty()) {
        body["regions"] = JsonWrite::textList(request.regions);
    }
    if (!request.languages.isEmpty()) {
        body["languages"] = JsonWrite::textList(request.languages);
    }
    if (!request.period.isEmpty()) {
        body["period"] = JsonWrite::text(request.period);
    }
    return body;
}

Json mentionsDossierPeriodBody(const QString& period)
{
    Json body = Json::object();
    body["period"] = JsonWrite::text(period);
    return body;
}

} // namespace

MentionsDossierService::MentionsDossierService(DioClient& client)
    : m_client(&client)
{
}

QCoro::Task<void> MentionsDossierService::requestDossier(DossierRequest request)
{
    const HttpRequest post =
        HttpRequest::post(QStringLiteral("/dossier/mentions"), mentionsDossierBody(request));
    const HttpResponse response = co_await m_client->request(post);
    const Json& body = response.data();
    // A reply that is not a JSON object says nothing of the dossier: it is no success.
    if (body.is_object() && DomainReply::hasSuccessStatus(body)) {
        co_return;
    }
    const QString message = mentionsDossierMessage(body, QStringLiteral("Unknown error"));
    consolePrint(lcPeople(),
                 QStringLiteral("[MentionsDossierService] Backend rejected: ") + message);
    throw std::runtime_error(message.toStdString());
}

QCoro::Task<MentionsDossierService::SelfDossierOutcome>
MentionsDossierService::requestSelfDossier(QString period)
{
    const HttpRequest post = HttpRequest::post(QStringLiteral("/dossier/mentions/self"),
                                               mentionsDossierPeriodBody(period));
    const HttpResponse response = co_await m_client->request(post);
    const Json& body = response.data();
    if (!DomainReply::hasSuccessStatus(body)) {
        const QString message = mentionsDossierMessage(
            body, QStringLiteral("I couldn't start your dossier just now. Please try again."));
        consolePrint(lcPeople(),
                     QStringLiteral("[MentionsDossierService] Self-dossier rejected: ") + message);
        throw std::runtime_error(message.toStdString());
    }
    SelfDossierOutcome outcome;
    const Json* data = DomainReply::dataObject(body);
    const Json empty = Json::object();
    const Json& values = data ? *data : empty;
    outcome.dispatched = JsonRead::trueOnlyFlag(values, "dispatched");
    outcome.message = mentionsDossierMessage(body, QStringLiteral("I'm on it."));
    const Json* reportId = JsonRead::find(values, "reportId");
    outcome.reportId =
        reportId ? JsonRead::boundedTextForm(*reportId).value_or(QString()) : QString();
    co_return outcome;
}

QCoro::Task<JsonObject> MentionsDossierService::getCurrentMentions()
{
    const HttpRequest get = HttpRequest::get(QStringLiteral("/dossier/mentions/current"));
    const HttpResponse response = co_await m_client->request(get);
    const Json& body = response.data();
    const Json* data = DomainReply::dataObject(body);
    if (!body.is_object() || !JsonRead::trueOnlyFlag(body, "success") || !data) {
        throw std::runtime_error(
            mentionsDossierMessage(body, QStringLiteral("Unknown error")).toStdString());
    }
    co_return JsonObject(*data);
}

QCoro::Task<JsonObject> MentionsDossierService::getReport(QString reportId)
{
    const HttpRequest get = HttpRequest::get(mentionsDossierReportPath(reportId));
    const HttpResponse response = co_await m_client->request(get);
    const Json& body = response.data();
    const Json* data = DomainReply::dataObject(body);
    if (!DomainReply::hasSuccessStatus(body) || !data) {
        throw std::runtime_error(
            mentionsDossierMessage(body, QStringLiteral("Unknown error")).toStdString());
    }
    co_return JsonObject(*data);
}

QCoro::Task<std::optional<QString>> MentionsDossierService::getReportPdfUrl(QString reportId)
{
    const HttpRequest get =
        HttpRequest::get(mentionsDossierReportPath(reportId, QStringLiteral("/pdf")));
    const HttpResponse response = co_await m_client->request(get);
    const Json* data = DomainReply::dataObject(response.data());
    if (!DomainReply::hasSuccessStatus(response.data()) || !data) {
        co_return std::nullopt;
    }
    co_return JsonRead::lenientText(*data, "signedUrl");
}
