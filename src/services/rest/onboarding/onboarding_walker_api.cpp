#include "services/rest/onboarding/onboarding_walker_api.h"

#include "services/net/onboarding_http_override.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kWalkerApi{lcOnboarding, "OnboardingWalkerApi"};

// What a reply of the wrong shape carried, for the error's message: its JSON type and size. The
// body itself never goes into a message, which may be shown or logged.
QString walkerApiBodyDescription(const HttpResponse& response)
{
    return JsonRead::typeName(response.data()) + QStringLiteral(" (") +
           QString::number(response.bytes().size()) + QStringLiteral(" bytes)");
}

// The reply's body when it is an object; else the operation fails with `text` + what it was.
const Json& walkerApiObject(const HttpRequest& sent, const HttpResponse& response, const char* text)
{
    if (!response.data().is_object()) {
        throw DioException(DioExceptionType::unknown, sent, response,
                           QString::fromUtf8(text) + walkerApiBodyDescription(response));
    }
    return response.data();
}

Json walkerApiTexts(const QStringList& values)
{
    Json list = Json::array();
    for (const QString& value : values) {
        list.push_back(value.toStdString());
    }
    return list;
}

} // namespace

OnboardingWalkerApi::OnboardingWalkerApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QString OnboardingWalkerApi::substepPath(const QString& moduleId, const QString& substepId,
                                         const QString& action)
{
    return QStringLiteral("/onboarding/substep/") + RepositoryConventions::pathSegment(moduleId) +
           QLatin1Char('/') + RepositoryConventions::pathSegment(substepId) + QLatin1Char('/') +
           action;
}

QCoro::Task<WalkerState> OnboardingWalkerApi::getState() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/state"));
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body = walkerApiObject(sent, response, "Unexpected GET /onboarding/state shape: ");
    WalkerState state = WalkerState::fromJson(body);
    co_return state;
}

QCoro::Task<Json> OnboardingWalkerApi::commitSubstep(Json editedOutputs, QString moduleId,
                                                     QString substepId,
                                                     std::optional<RequestOptions> options,
                                                     std::optional<QString> status) const
{
    Json body = Json::object();
    body["editedOutputs"] = std::move(editedOutputs);
    if (status) {
        body["status"] = status->toStdString();
    }
    const QString path = substepPath(moduleId, substepId, QStringLiteral("commit"));
    HttpRequest request = HttpRequest::post(path, std::move(body));
    if (options) {
        request.connectTimeout = options->connectTimeout;
        request.sendTimeout = options->sendTimeout;
        request.receiveTimeout = options->receiveTimeout;
    }
    const HttpResponse response = co_await m_client->request(std::move(request));
    Json reply = response.data().is_object() ? response.data() : Json::object();
    co_return reply;
}

QCoro::Task<bool> OnboardingWalkerApi::goBack() const
{
    const HttpResponse response =
        co_await m_client->request(HttpRequest::post(QStringLiteral("/onboarding/walker/back")));
    co_return response.statusCode() != 204 && !response.bytes().isEmpty();
}

QCoro::Task<WalkerCompletion> OnboardingWalkerApi::complete() const
{
    HttpRequest request = HttpRequest::post(QStringLiteral("/onboarding/complete"));
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body =
        walkerApiObject(sent, response, "Unexpected POST /onboarding/complete shape: ");
    WalkerCompletion completion = WalkerCompletion::fromJson(body);
    co_return completion;
}

QCoro::Task<void> OnboardingWalkerApi::markIntroComplete(std::optional<Json> data) const
{
    Json body = Json::object();
    if (data) {
        body["introduction"] = Json{{"data", *data}};
    }
    body["introductionStatus"] = "COMPLETED";
    HttpRequest request =
        HttpRequest::put(QStringLiteral("/onboarding/step/introduction"), std::move(body));
    co_await RepositoryConventions::sendIgnoringBody(*m_client, std::move(request));
}

QCoro::Task<SubstepGenerateResult> OnboardingWalkerApi::generateSubstep(QString moduleId,
                                                                        QString substepId) const
{
    const QString path = substepPath(moduleId, substepId, QStringLiteral("generate"));
    HttpRequest request = HttpRequest::post(path, Json::object());
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body =
        walkerApiObject(sent, response, "Unexpected POST /onboarding/substep/.../generate shape: ");
    SubstepGenerateResult result = SubstepGenerateResult::fromJson(body);
    co_return result;
}

QCoro::Task<SubstepGenerateAsyncResult>
OnboardingWalkerApi::generateSubstepAsync(bool force, QString substepId) const
{
    Json body{{"async", true}};
    if (force) {
        body["force"] = true;
    }
    const QString path =
        substepPath(QStringLiteral("research"), substepId, QStringLiteral("generate"));
    HttpRequest request = HttpRequest::post(path, std::move(body));
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    if (response.statusCode() == 202) {
        co_return SubstepGenerateAsyncResult(SubstepGenerateGenerating{});
    }
    const Json& reply =
        walkerApiObject(sent, response, "Unexpected POST /onboarding/substep/.../generate shape: ");
    if (JsonRead::lenientText(reply, "status") == QStringLiteral("failed")) {
        SubstepGenerateFailed failed;
        if (auto message = JsonRead::lenientText(reply, "message")) {
            failed.message = *message;
        }
        co_return SubstepGenerateAsyncResult(failed);
    }
    SubstepGenerateResult result = SubstepGenerateResult::fromJson(reply);
    co_return SubstepGenerateAsyncResult(std::move(result));
}

QCoro::Task<ModulePickerCatalog> OnboardingWalkerApi::generateModulePicker() const
{
    HttpRequest request = HttpRequest::post(
        QStringLiteral("/onboarding/substep/module-picker/picker/generate"), Json::object());
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body = walkerApiObject(sent, response, "Unexpected module-picker generate shape: ");
    ModulePickerCatalog catalog = ModulePickerCatalog::fromJson(body);
    co_return catalog;
}

QCoro::Task<QList<ResearchSubstepEntry>>
OnboardingWalkerApi::listResearchSubsteps(QString professionType) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/config/substeps/research"));
    request.query.append({QStringLiteral("professionType"), professionType});
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body = walkerApiObject(
        sent, response, "Unexpected GET /onboarding/config/substeps/research shape: ");
    QList<ResearchSubstepEntry> entries;
    JsonRead::forEachObject(body, "substeps", [&](const Json& item) {
        entries.append(ResearchSubstepEntry::fromJson(item));
    });
    co_return entries;
}

QCoro::Task<QList<PersonaConnectionEntry>>
OnboardingWalkerApi::listPersonaConnections(QString professionType) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/persona-connections"));
    request.query.append({QStringLiteral("professionType"), professionType});
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body =
        walkerApiObject(sent, response, "Unexpected GET /onboarding/persona-connections shape: ");
    QList<PersonaConnectionEntry> entries;
    JsonRead::forEachObject(body, "connections", [&](const Json& item) {
        entries.append(PersonaConnectionEntry::fromJson(item));
    });
    co_return entries;
}

QCoro::Task<std::optional<IdentityHint>> OnboardingWalkerApi::getIdentityHint() const
{
    std::optional<IdentityHint> hint;
    try {
        const HttpResponse response = co_await m_client->request(
            HttpRequest::get(QStringLiteral("/onboarding/identity-hint")));
        if (response.data().is_object()) {
            IdentityHint read = IdentityHint::fromReply(response.data());
            if (!read.isEmpty()) {
                hint = std::move(read);
            }
        }
    } catch (...) {
        hint.reset();
    }
    co_return hint;
}

QCoro::Task<void> OnboardingWalkerApi::sendResearchContextIdentity(Json context) const
{
    HttpRequest request = HttpRequest::patch(
        QStringLiteral("/onboarding/research-context/identity"), Json{{"context", context}});
    co_await RepositoryConventions::sendIgnoringBody(*m_client, std::move(request));
}

QCoro::Task<void> OnboardingWalkerApi::patchResearchContextIdentity(Json context) const
{
    return RestCall::orNothing(RestCall::guarded(
        kWalkerApi.line(QStringLiteral("patchResearchContextIdentity soft-fail: ")),
        [this, context] { return sendResearchContextIdentity(context); }));
}

QCoro::Task<QList<IngestionConnectorStatus>> OnboardingWalkerApi::getIngestionStatus() const
{
    QList<IngestionConnectorStatus> statuses;
    try {
        const HttpResponse response = co_await m_client->request(
            HttpRequest::get(QStringLiteral("/onboarding/ingestion-status")));
        if (response.data().is_object()) {
            JsonRead::forEachObject(response.data(), "connectors", [&](const Json& item) {
                statuses.append(IngestionConnectorStatus::fromJson(item));
            });
        }
    } catch (...) {
        statuses.clear();
    }
    co_return statuses;
}

QCoro::Task<LinkedInCompanyAnchor> OnboardingWalkerApi::getLinkedInCompanies() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/linkedin/companies"));
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body =
        walkerApiObject(sent, response, "Unexpected GET /onboarding/linkedin/companies shape: ");
    LinkedInCompanyAnchor anchor = LinkedInCompanyAnchor::fromJson(body);
    co_return anchor;
}

QCoro::Task<void> OnboardingWalkerApi::selectLinkedInCompany(QString slug) const
{
    HttpRequest request = HttpRequest::post(QStringLiteral("/onboarding/linkedin/select-company"),
                                            Json{{"slug", slug.toStdString()}});
    co_await RepositoryConventions::sendIgnoringBody(*m_client, std::move(request));
}

QCoro::Task<void> OnboardingWalkerApi::triggerScrape() const
{
    return RestCall::orNothing(RestCall::send(
        *m_client, kWalkerApi.line(QStringLiteral("triggerScrape failed (fire-and-forget): ")),
        HttpRequest::post(QStringLiteral("/onboarding/scrape/trigger"))));
}

QCoro::Task<void> OnboardingWalkerApi::requestAssistedConnect(QString category) const
{
    HttpRequest request = HttpRequest::post(QStringLiteral("/onboarding/assisted-connect"),
                                            Json{{"category", category.toStdString()}});
    co_await RepositoryConventions::sendIgnoringBody(*m_client, std::move(request));
}

QCoro::Task<void> OnboardingWalkerApi::commitConnect(QStringList selectedProviders,
                                                     bool skipped) const
{
    Json outputs{{"selectedProviders", walkerApiTexts(selectedProviders)}};
    if (skipped) {
        outputs["skipped"] = true;
    }
    (void)co_await commitSubstep(std::move(outputs), QStringLiteral("connect"),
                                 QStringLiteral("connect"));
}

QCoro::Task<void> OnboardingWalkerApi::commitConditionalConnect(QStringList selectedProviders,
                                                                bool skipped) const
{
    Json outputs{{"selectedProviders", walkerApiTexts(selectedProviders)}, {"skipped", skipped}};
    (void)co_await commitSubstep(std::move(outputs), QStringLiteral("conditional-connect"),
                                 QStringLiteral("pick"));
}

QCoro::Task<void> OnboardingWalkerApi::commitAchievementPicks(Json picks) const
{
    Json outputs{{"picks", std::move(picks)}};
    (void)co_await commitSubstep(std::move(outputs), QStringLiteral("achievement-proposal"),
                                 QStringLiteral("pick"));
}

QCoro::Task<void> OnboardingWalkerApi::commitAchievementSkip() const
{
    Json outputs{{"picks", Json::array()}, {"skipped", true}};
    (void)co_await commitSubstep(std::move(outputs), QStringLiteral("achievement-proposal"),
                                 QStringLiteral("pick"));
}
