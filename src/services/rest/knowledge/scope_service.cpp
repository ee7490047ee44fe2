#include "services/rest/knowledge/scope_service.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

using nlohmann::ordered_json;

namespace {

const QString kOperates = QStringLiteral("/user/operates-subjects");
constexpr RestCall::Origin kScopeService{lcOffice, "ScopeService"};
constexpr const char* kAddMalformed = "ScopeService.addOperates: malformed response";
constexpr const char* kRenameMalformed = "ScopeService.renameOperates: malformed response";

// An id becomes exactly one path segment; ids that would move the request elsewhere are
// refused before anything is sent.
QString subjectPath(const QString& subjectId)
{
    return kOperates + QLatin1Char('/') + RepositoryConventions::pathSegment(subjectId);
}

Subject subjectFromData(const ordered_json& body, const char* malformed)
{
    const ordered_json* data = JsonRead::lenientObject(body, "data");
    if (!data) {
        throw std::logic_error(malformed);
    }
    return Subject::fromJson(*data);
}

} // namespace

ScopeService::ScopeService(DioClient& client)
    : m_client(&client)
{
}

ScopeService::ScopeService()
    : ScopeService(DioClient::instance())
{
}

QCoro::Task<ScopeService::SubjectFetch> ScopeService::fetchOperatesSubjects()
{
    return RestCall::orElse(
        RestCall::json(*m_client, kScopeService.failed(QStringLiteral("fetchOperatesSubjects")),
                       HttpRequest::get(kOperates),
                       [](const ordered_json& body) {
                           SubjectFetch result;
                           JsonRead::forEachObject(body, "data", [&](const ordered_json& element) {
                               result.subjects.append(Subject::fromJson(element));
                           });
                           return result;
                       }),
        SubjectFetch{{}, true});
}

QCoro::Task<ScopeService::ConstituencySearch>
ScopeService::searchConstituencies(QString country, std::optional<QString> level,
                                   std::optional<QString> q, std::optional<QString> state)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/catalog/constituencies"));
    request.query.append({QStringLiteral("country"), country});
    if (state) {
        request.query.append({QStringLiteral("state"), *state});
    }
    if (level) {
        request.query.append({QStringLiteral("level"), *level});
    }
    if (q) {
        request.query.append({QStringLiteral("q"), *q});
    }
    request.query.append({QStringLiteral("limit"), QString::number(kConstituencyLimit)});
    return RestCall::orElse(
        RestCall::json(*m_client, kScopeService.failed(QStringLiteral("searchConstituencies")),
                       std::move(request),
                       [](const ordered_json& body) {
                           ConstituencySearch result;
                           JsonRead::forEachObject(body, "data", [&](const ordered_json& element) {
                               result.constituencies.append(
                                   CanonicalConstituency::fromJson(element));
                           });
                           return result;
                       }),
        ConstituencySearch{{}, true});
}

QCoro::Task<Subject> ScopeService::addOperates(std::optional<QString> canonicalId,
                                               std::optional<QString> category,
                                               std::optional<QString> name)
{
    ordered_json body = ordered_json::object();
    if (canonicalId) {
        body["canonicalId"] = canonicalId->toStdString();
    }
    if (name) {
        body["name"] = name->toStdString();
    }
    if (category) {
        body["category"] = category->toStdString();
    }
    const HttpResponse response =
        co_await m_client->request(HttpRequest::post(kOperates, std::move(body)));
    Subject subject = subjectFromData(response.data(), kAddMalformed);
    co_return Subject(subject);
}

QCoro::Task<Subject> ScopeService::renameOperates(QString subjectId, QString name)
{
    const QString path = subjectPath(subjectId);
    ordered_json body = ordered_json::object();
    body["name"] = name.toStdString();
    const HttpResponse response = co_await m_client->request(HttpRequest::patch(path, body));
    Subject subject = subjectFromData(response.data(), kRenameMalformed);
    co_return Subject(subject);
}

QCoro::Task<void> ScopeService::removeOperates(QString subjectId)
{
    const QString path = subjectPath(subjectId);
    co_await RepositoryConventions::sendIgnoringBody(*m_client, HttpRequest::del(path));
}
