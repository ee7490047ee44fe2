#include "services/engines/simulated_onboarding_routes.h"

#include "services/engines/simulated_onboarding_records.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"

#include <QUrl>

#include <qcorotimer.h>

#include <chrono>
#include <vector>

namespace SimOnb = SimulatedOnboarding;
using Json = nlohmann::ordered_json;

namespace {

using SimulatedRouteQuery = QList<std::pair<QString, QString>>;

SimulatedFixtureResponse simulatedDirect(Json json)
{
    return {std::move(json), 200};
}

SimulatedFixtureResponse simulatedData(Json json)
{
    return {Json{{"data", std::move(json)}}, 200};
}

SimulatedFixtureResponse simulatedOk()
{
    return {Json{{"ok", true}}, 200};
}

std::string simulatedGroup(const QRegularExpressionMatch& match, int index)
{
    return match.captured(index).toStdString();
}

// The body's text under key, absent as none; anything but text fails.
std::optional<std::string> simulatedBodyText(const Json& body, const char* key)
{
    return SimOnb::optionalText(body, key);
}

std::optional<Json> simulatedBodyList(const Json& body, const char* key)
{
    const Json* value = SimOnb::valueAt(body, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        SimOnb::typeError(std::string("\"") + key + "\" must be a list");
    }
    return *value;
}

SimulatedOnboardingRoute simulatedRoute(const char* method, const char* pattern,
                                        SimulatedOnboardingRoute::Handler handler)
{
    return {QByteArray(method), QRegularExpression(QString::fromLatin1(pattern)),
            std::move(handler)};
}

std::vector<SimulatedOnboardingRoute> buildSimulatedOnboardingRoutes()
{
    std::vector<SimulatedOnboardingRoute> routes;
    routes.push_back(simulatedRoute("GET", "^/onboarding/state$",
                                    [](SimulatedOnboardingSession& s,
                                       const QRegularExpressionMatch&, const SimulatedRouteQuery&,
                                       const Json&) { return simulatedDirect(s.stateJson()); }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/substep/([^/]+)/([^/]+)/commit$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch& m,
                          const SimulatedRouteQuery&, const Json& body) {
                           return simulatedDirect(
                               s.commitSubstep(simulatedGroup(m, 1), simulatedGroup(m, 2), body));
                       }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/substep/([^/]+)/([^/]+)/generate$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch& m,
                          const SimulatedRouteQuery&, const Json&) {
                           return simulatedDirect(
                               s.generateSubstepJson(simulatedGroup(m, 1), simulatedGroup(m, 2)));
                       }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/walker/back$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json&) {
                           return s.goBack() ? simulatedOk() : SimulatedFixtureResponse{{}, 204};
                       }));
    routes.push_back(simulatedRoute("POST", "^/onboarding/complete$",
                                    [](SimulatedOnboardingSession& s,
                                       const QRegularExpressionMatch&, const SimulatedRouteQuery&,
                                       const Json&) { return simulatedDirect(s.completeJson()); }));
    routes.push_back(simulatedRoute(
        "PUT", "^/onboarding/step/introduction$",
        [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
           const SimulatedRouteQuery&, const Json& body) {
            const Json* introduction = SimOnb::valueAt(body, "introduction");
            if (introduction && introduction->is_object()) {
                const Json* fields = SimOnb::valueAt(*introduction, "data");
                if (fields && fields->is_object()) {
                    const auto profession = simulatedBodyText(*fields, "professionType");
                    if (profession && !profession->empty()) {
                        s.setPersonaAndReseed(QString::fromStdString(*profession));
                    }
                }
            }
            s.markIntroComplete();
            return simulatedOk();
        }));
    routes.push_back(
        simulatedRoute("GET", "^/onboarding/persona-connections$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json&) {
                           return simulatedDirect({{"connections", s.personaConnectionsJson()}});
                       }));
    routes.push_back(simulatedRoute("POST", "^/onboarding/assisted-connect$",
                                    [](SimulatedOnboardingSession&, const QRegularExpressionMatch&,
                                       const SimulatedRouteQuery&, const Json& body) {
                                        (void)simulatedBodyText(body, "category");
                                        return simulatedDirect({{"requested", true}});
                                    }));
    routes.push_back(
        simulatedRoute("GET", "^/onboarding/config/substeps/research$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json&) {
                           return simulatedDirect({{"substeps", s.researchSubstepsJson()}});
                       }));
    routes.push_back(
        simulatedRoute("GET", "^/onboarding/identity-hint$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&,
                          const Json&) { return simulatedData(s.identityHintDataJson()); }));
    routes.push_back(
        simulatedRoute("PATCH", "^/onboarding/research-context/identity$",
                       [](SimulatedOnboardingSession&, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json&) { return simulatedOk(); }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/scrape/trigger$",
                       [](SimulatedOnboardingSession&, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json&) { return simulatedOk(); }));
    routes.push_back(
        simulatedRoute("GET", "^/onboarding/ingestion-status$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json&) {
                           return simulatedDirect({{"connectors", s.ingestionRowsJson()}});
                       }));
    routes.push_back(simulatedRoute("GET", "^/onboarding/linkedin/companies$",
                                    [](SimulatedOnboardingSession&, const QRegularExpressionMatch&,
                                       const SimulatedRouteQuery&, const Json&) {
                                        return simulatedDirect({{"needsSelection", false},
                                                                {"options", Json::array()},
                                                                {"target", nullptr}});
                                    }));
    routes.push_back(simulatedRoute(
        "POST", "^/onboarding/linkedin/select-company$",
        [](SimulatedOnboardingSession&, const QRegularExpressionMatch&, const SimulatedRouteQuery&,
           const Json& body) {
            return simulatedDirect(SimulatedOnboardingSession::selectLinkedInCompanyJson(
                simulatedBodyText(body, "slug").value_or(std::string())));
        }));
    routes.push_back(simulatedRoute(
        "GET", "^/onboarding/connection-plan$",
        [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
           const SimulatedRouteQuery&, const Json&) {
            return simulatedDirect({{"status", "success"}, {"data", s.connectionPlanJson()}});
        }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/connection-plan/ack$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&,
                          const Json&) { return simulatedData(s.ackConnectionPlan()); }));
    routes.push_back(simulatedRoute("GET", "^/onboarding/watch-plan$",
                                    [](SimulatedOnboardingSession& s,
                                       const QRegularExpressionMatch&, const SimulatedRouteQuery&,
                                       const Json&) { return simulatedData(s.watchPlanJson()); }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/watch-plan/commit$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json& body) {
                           return simulatedData(s.commitWatchPlan(
                               simulatedBodyList(body, "rows").value_or(Json::array())));
                       }));
    routes.push_back(simulatedRoute("GET", "^/onboarding/plan-sheets$",
                                    [](SimulatedOnboardingSession& s,
                                       const QRegularExpressionMatch&, const SimulatedRouteQuery&,
                                       const Json&) { return simulatedData(s.planSheetsJson()); }));
    routes.push_back(simulatedRoute(
        "POST", "^/onboarding/plan-sheets/([^/]+)/approve$",
        [](SimulatedOnboardingSession& s, const QRegularExpressionMatch& m,
           const SimulatedRouteQuery&, const Json& body) {
            const std::string sheetId =
                QUrl::fromPercentEncoding(m.captured(1).toUtf8()).toStdString();
            const Json rows = simulatedBodyList(body, "rows").value_or(Json::array());
            const Json questions = simulatedBodyList(body, "questions").value_or(Json::array());
            return simulatedData(s.approvePlanSheet(sheetId, rows, questions));
        }));
    routes.push_back(simulatedRoute("GET", "^/onboarding/rules-plan$",
                                    [](SimulatedOnboardingSession& s,
                                       const QRegularExpressionMatch&, const SimulatedRouteQuery&,
                                       const Json&) { return simulatedData(s.rulesPlanJson()); }));
    routes.push_back(simulatedRoute(
        "POST", "^/onboarding/rules-plan/commit$",
        [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
           const SimulatedRouteQuery&, const Json& body) {
            const auto flag = simulatedBodyList(body, "flag");
            const auto skip = simulatedBodyList(body, "skip");
            std::optional<std::string> judge;
            if (const Json* j = SimOnb::valueAt(body, "judge"); j && j->is_object()) {
                judge = simulatedBodyText(*j, "text");
            }
            return simulatedData(s.commitRulesPlan(flag, judge, skip));
        }));
    routes.push_back(simulatedRoute("GET", "^/onboarding/review-plan$",
                                    [](SimulatedOnboardingSession& s,
                                       const QRegularExpressionMatch&, const SimulatedRouteQuery&,
                                       const Json&) { return simulatedData(s.reviewPlanJson()); }));
    routes.push_back(simulatedRoute(
        "POST", "^/onboarding/review-plan/update$",
        [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
           const SimulatedRouteQuery&, const Json& body) {
            const auto goalId = simulatedBodyText(body, "goalId");
            const auto cron = simulatedBodyText(body, "cron");
            s.updateReviewLine(goalId.value_or(std::string()), cron.value_or(std::string()));
            return simulatedOk();
        }));
    routes.push_back(simulatedRoute("POST", "^/onboarding/activate$",
                                    [](SimulatedOnboardingSession& s,
                                       const QRegularExpressionMatch&, const SimulatedRouteQuery&,
                                       const Json&) { return simulatedData(s.activateJson()); }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/brand-kit/ack$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json& body) {
                           std::optional<bool> skipped;
                           if (const Json* value = SimOnb::valueAt(body, "skipped")) {
                               if (!value->is_boolean()) {
                                   SimOnb::typeError("\"skipped\" must be a boolean");
                               }
                               skipped = value->get<bool>();
                           }
                           const auto id = simulatedBodyText(body, "brandKitId");
                           return simulatedData(s.brandKitAckJson(id, skipped));
                       }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/team-invites$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json& body) {
                           return simulatedDirect(s.teamInvitesSaveJson(
                               simulatedBodyList(body, "invites").value_or(Json::array())));
                       }));
    routes.push_back(
        simulatedRoute("GET", "^/oauth/connections$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&,
                          const Json&) { return simulatedData(s.oauthConnectionsJson()); }));
    routes.push_back(
        simulatedRoute("GET", "^/oauth/product-connections$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&,
                          const Json&) { return simulatedData(s.productConnectionsJson()); }));
    routes.push_back(
        simulatedRoute("GET", "^/onboarding/tracking-plan$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&,
                          const Json&) { return simulatedData(s.trackingPlanJson()); }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/tracking-plan/commit$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&,
                          const Json& body) { return simulatedData(s.commitTrackingPlan(body)); }));
    routes.push_back(
        simulatedRoute("GET", "^/onboarding/decisions-plan$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&,
                          const Json&) { return simulatedData(s.decisionsPlanJson()); }));
    routes.push_back(
        simulatedRoute("POST", "^/onboarding/decisions-plan/commit$",
                       [](SimulatedOnboardingSession& s, const QRegularExpressionMatch&,
                          const SimulatedRouteQuery&, const Json& body) {
                           return simulatedData(s.commitDecisionsPlan(body));
                       }));
    return routes;
}

// The path of the request's address: a full address keeps only its path, a query is dropped.
// Percent-encoding stays as sent.
QString simulatedRequestPath(const HttpRequest& request)
{
    return QUrl(request.path).path(QUrl::FullyEncoded);
}

// The query of the address and the request's own query values.
SimulatedRouteQuery simulatedRequestQuery(const HttpRequest& request)
{
    SimulatedRouteQuery query;
    const QUrl address(request.path);
    if (address.hasQuery()) {
        for (const QString& item : address.query(QUrl::FullyDecoded).split(u'&')) {
            const auto equals = item.indexOf(u'=');
            query.append(equals < 0 ? std::pair{item, QString()}
                                    : std::pair{item.left(equals), item.mid(equals + 1)});
        }
    }
    query.append(request.query);
    return query;
}

// A map body as sent; anything else (none, text, bytes, a list) counts as empty.
Json simulatedRequestBody(const HttpRequest& request)
{
    if (request.json && request.json->is_object()) {
        return *request.json;
    }
    return Json::object();
}

} // namespace

std::span<const SimulatedOnboardingRoute> simulatedOnboardingRoutes()
{
    static const std::vector<SimulatedOnboardingRoute> routes = buildSimulatedOnboardingRoutes();
    return routes;
}

SimulatedOnboardingHttpClientAdapter::SimulatedOnboardingHttpClientAdapter(
    std::shared_ptr<SimulatedOnboardingSession> session)
    : m_session(std::move(session))
{
}

HttpTransportReply SimulatedOnboardingHttpClientAdapter::answer(SimulatedOnboardingSession& session,
                                                                const HttpRequest& request)
{
    const QByteArray method = request.method.toUpper();
    const QString path = simulatedRequestPath(request);
    const Json body = simulatedRequestBody(request);
    for (const auto& candidate : simulatedOnboardingRoutes()) {
        if (candidate.method != method) {
            continue;
        }
        const QRegularExpressionMatch match = candidate.pattern.match(path);
        if (!match.hasMatch()) {
            continue;
        }
        const SimulatedFixtureResponse response =
            candidate.handler(session, match, simulatedRequestQuery(request), body);
        HttpTransportReply reply;
        reply.statusCode = response.status;
        reply.headers = {
            {QByteArrayLiteral("content-type"), QByteArrayLiteral("application/json")}};
        if (response.json) {
            reply.body = QByteArray::fromStdString(response.json->dump());
        }
        return reply;
    }
    SimOnb::stateError(
        "[SimulatedOnboardingDio] unhandled route in simulated mode: " + method.toStdString() +
        " " + path.toStdString() +
        " \xE2\x80\x94 fixture table is missing an entry, NOT falling through to the real "
        "network.");
}

QCoro::Task<HttpTransportReply> SimulatedOnboardingHttpClientAdapter::fetch(HttpRequest request)
{
    // Held by the frame: the session outlives the turn even when its client goes first.
    const std::shared_ptr<SimulatedOnboardingSession> session = m_session;
    auto later = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(later);
    co_return answer(*session, request);
}

namespace SimulatedOnboardingDemo {

void start(std::optional<QString> professionType, bool newFlow, int atPhaseIndex)
{
    auto session = std::make_shared<SimulatedOnboardingSession>(std::move(professionType),
                                                                atPhaseIndex, newFlow);
    auto client =
        DioClient::overTransport(std::make_shared<SimulatedOnboardingHttpClientAdapter>(session));
    OnboardingHttpOverride::set(std::move(client));
}

} // namespace SimulatedOnboardingDemo
