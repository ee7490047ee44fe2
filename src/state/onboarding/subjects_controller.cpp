#include "state/onboarding/subjects_controller.h"

#include "services/rest/connections/oauth_connection_service.h"
#include "state/onboarding/onboarding_connections.h"
#include "utils/settled.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"

#include <QMap>

#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

std::optional<QString> trimmedText(const Json& json, const char* key)
{
    const std::optional<QString> value = JsonRead::optionalText(json, key);
    if (!value || value->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return value->trimmed();
}

// A present value under `key` that is not a list fails the reading.
void requireList(const Json& config, const char* key)
{
    if (const Json* list = JsonRead::find(config, key); list && !list->is_array()) {
        (void)JsonRead::textFormList(config, key);
    }
}

QList<SubjectProposalEntry> entries(const Json& config, const char* key)
{
    requireList(config, key);
    QList<SubjectProposalEntry> out;
    JsonRead::forEachObject(
        config, key, [&](const Json& item) { out.append(SubjectProposalEntry::fromJson(item)); });
    return out;
}

struct ConnectorRoute {
    const char* slug;
    const char* provider;
    const char* product;
    const char* countedProduct;
};
// The connectors that connect through another provider with a product of their own.
constexpr ConnectorRoute kConnectorRoutes[] = {
    {"whatsapp", "facebook", "meta_whatsapp", "meta_whatsapp"},
    {"instagram", "facebook", "meta_facebook", "meta_instagram"},
    {"youtube", "google", "google_youtube", "google_youtube"},
};

const ConnectorRoute* connectorRoute(const QString& slug)
{
    for (const ConnectorRoute& route : kConnectorRoutes) {
        if (slug == QLatin1String(route.slug)) {
            return &route;
        }
    }
    return nullptr;
}
// How a connector's sign-in ended: the sign-in's answer with the status read after it, or the
// failure's text.
struct SubjectSignIn {
    std::optional<QMap<QString, QString>> result;
    QString failure;
    OnboardingConnections::ConnectionStatus status;
};

} // namespace

SubjectConnectorEntry SubjectConnectorEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    SubjectConnectorEntry entry;
    entry.slug = JsonRead::strictText(json, "slug");
    entry.label = JsonRead::strictText(json, "label");
    entry.rationale = JsonRead::strictText(json, "rationale");
    entry.integrated = JsonRead::strictFlag(json, "integrated");
    (void)JsonRead::optionalFlag(json, "connected");
    (void)JsonRead::optionalFlag(json, "perLocationCapable");
    return entry;
}

SubjectProposalEntry SubjectProposalEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    SubjectProposalEntry entry;
    entry.id = JsonRead::strictText(json, "id");
    entry.label = JsonRead::strictText(json, "label");
    entry.category = JsonRead::strictText(json, "category");
    requireList(json, "connectors");
    JsonRead::forEachObject(json, "connectors", [&](const Json& item) {
        entry.connectors.append(SubjectConnectorEntry::fromJson(item));
    });
    entry.description = trimmedText(json, "description");
    entry.watchNote = trimmedText(json, "watchNote");
    return entry;
}

SubjectsController::SubjectsController(Inputs inputs, QObject* parent)
    : ChoiceStepController(std::move(inputs), parent)
{
}

bool SubjectsController::canContinue() const
{
    return !isCommitting() && !isLoading() && (!m_picks.isEmpty() || !m_custom.isEmpty());
}

// ---- loading ----------------------------------------------------------------------------------

void SubjectsController::bootstrap()
{
    startLoading();
    Q_EMIT changed();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> SubjectsController::runBootstrap()
{
    const ConfigRead read = co_await readConfig(QStringLiteral("subjects"));
    if (read.dropped) {
        co_return;
    }
    if (!read.config) {
        Q_EMIT changed();
        co_return;
    }
    const Json config = *read.config;
    QList<SubjectProposalEntry> proposals;
    const std::exception_ptr failure =
        failureOf([&] { proposals = entries(config, "subjectProposals"); });
    if (failure) {
        setLoadError(AsyncErrors::describe(failure));
        setLoading(false);
        Q_EMIT changed();
        co_return;
    }
    auto status =
        co_await m_status.run([] { return OnboardingConnections::readConnectionStatus(); });
    if (status.dropped()) {
        co_return;
    }
    const std::exception_ptr shown = failureOf([&] {
        QList<SubjectProposalEntry> catalog = entries(config, "catalogOptions");
        const bool expandCatalog = JsonRead::strictFlag(config, "expandCatalog");
        const bool allowCustom = JsonRead::strictFlag(config, "allowCustom", true);
        m_title = JsonRead::strictText(config, "title", QString::fromUtf8(kDefaultTitle));
        m_proposals = std::move(proposals);
        m_catalog = std::move(catalog);
        m_expandCatalog = expandCatalog;
        m_allowCustom = allowCustom;
        m_connections = status.value().providers;
        m_productConnections = status.value().products;
        m_picks.clear();
        for (const SubjectProposalEntry& proposal : m_proposals) {
            if (!m_picks.contains(proposal.id)) {
                m_picks.append(proposal.id);
            }
        }
        m_expanded.clear();
        setLoading(false);
    });
    if (shown) {
        setLoadError(AsyncErrors::describe(shown));
        setLoading(false);
    }
    Q_EMIT changed();
}

void SubjectsController::refreshConnections()
{
    if (isLoading()) {
        return;
    }
    AsyncErrors::detach(runRefresh());
}

QCoro::Task<void> SubjectsController::runRefresh()
{
    auto status =
        co_await m_status.run([] { return OnboardingConnections::readConnectionStatus(); });
    if (status.dropped()) {
        co_return;
    }
    m_connections = status.value().providers;
    m_productConnections = status.value().products;
    Q_EMIT changed();
}

// ---- picking ----------------------------------------------------------------------------------

void SubjectsController::togglePick(const QString& id)
{
    if (m_picks.removeAll(id) > 0) {
        m_expanded.remove(id);
    } else {
        m_picks.append(id);
        m_expanded.insert(id);
    }
}

void SubjectsController::toggleExpanded(const QString& id)
{
    if (!m_expanded.remove(id)) {
        m_expanded.insert(id);
    }
}

void SubjectsController::toggleCatalog()
{
    m_expandCatalog = !m_expandCatalog;
}

SubjectsController::AddOutcome SubjectsController::addCustom(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return AddOutcome::blank;
    }
    const QString lower = trimmed.toLower();
    bool taken = false;
    for (const SubjectProposalEntry& proposal : m_proposals) {
        taken = taken || proposal.label.toLower() == lower;
    }
    for (const QString& custom : m_custom) {
        taken = taken || custom.toLower() == lower;
    }
    if (taken) {
        return AddOutcome::duplicate;
    }
    m_custom.append(trimmed);
    return AddOutcome::added;
}

void SubjectsController::removeCustom(int index)
{
    if (index >= 0 && index < m_custom.size()) {
        m_custom.removeAt(index);
    }
}

bool SubjectsController::addSetupRequest(const QString& subjectLabel, const QString& toolName,
                                         const QString& category)
{
    if (hasSetupRequest(subjectLabel)) {
        return false;
    }
    SubjectFdeNeed need;
    need.subjectLabel = subjectLabel;
    if (const QString tool = toolName.trimmed(); !tool.isEmpty()) {
        need.toolName = tool;
    }
    if (!category.isEmpty()) {
        need.category = category;
    }
    m_fdeNeeds.append(need);
    return true;
}

// ---- committing -------------------------------------------------------------------------------

Json SubjectsController::continueOutputs() const
{
    Json outputs = Json::object();
    outputs["picks"] = JsonWrite::textList(m_picks);
    outputs["custom"] = JsonWrite::textList(m_custom);
    if (!m_fdeNeeds.isEmpty()) {
        Json needs = Json::array();
        for (const SubjectFdeNeed& need : m_fdeNeeds) {
            Json item = Json::object();
            item["subjectLabel"] = need.subjectLabel.toStdString();
            if (need.toolName && !need.toolName->isEmpty()) {
                item["toolName"] = need.toolName->toStdString();
            }
            if (need.category && !need.category->isEmpty()) {
                item["category"] = need.category->toStdString();
            }
            needs.push_back(std::move(item));
        }
        outputs["fdeNeeds"] = std::move(needs);
    }
    if (!m_connectedProviders.isEmpty()) {
        Json connected = Json::array();
        for (const SubjectConnectedProvider& record : m_connectedProviders) {
            connected.push_back(Json{{"seedId", record.seedId.toStdString()},
                                     {"provider", record.provider.toStdString()}});
        }
        outputs["connectedProviders"] = std::move(connected);
    }
    return outputs;
}

void SubjectsController::onContinue()
{
    if (!canContinue()) {
        return;
    }
    AsyncErrors::detach(runCommit(continueOutputs(), QString::fromUtf8(kCommitFailed)));
}

void SubjectsController::onSkip()
{
    if (isCommitting()) {
        return;
    }
    AsyncErrors::detach(runCommit(Json{{"skipped", true}}, QString::fromUtf8(kSkipFailed)));
}

QCoro::Task<void> SubjectsController::runCommit(Json outputs, QString failure)
{
    QCoro::Task<std::optional<bool>> committing =
        commit(std::move(outputs), QStringLiteral("subjects"), QStringLiteral("pick"));
    Q_EMIT changed();
    const std::optional<bool> landed = co_await std::move(committing);
    if (!landed || *landed) {
        co_return;
    }
    Q_EMIT changed();
    Q_EMIT failed(failure, true);
}

// ---- connectors -------------------------------------------------------------------------------

std::optional<SubjectOAuthCall> SubjectsController::resolveOAuthCall(const QString& slug)
{
    if (const ConnectorRoute* route = connectorRoute(slug)) {
        return SubjectOAuthCall{QString::fromLatin1(route->provider),
                                QString::fromLatin1(route->product)};
    }
    for (const char* own : {"twitter", "linkedin", "facebook", "google", "reddit", "snapchat"}) {
        if (slug == QLatin1String(own)) {
            return SubjectOAuthCall{slug, std::nullopt};
        }
    }
    if (slug.startsWith(QLatin1String("zoho_"))) {
        return SubjectOAuthCall{QStringLiteral("zoho"), slug};
    }
    if (slug == QLatin1String("microsoft")) {
        return SubjectOAuthCall{slug, std::nullopt};
    }
    if (slug.startsWith(QLatin1String("microsoft_"))) {
        return SubjectOAuthCall{QStringLiteral("microsoft"), slug};
    }
    if (slug == QLatin1String("google_workspace")) {
        return SubjectOAuthCall{slug, QStringLiteral("google_workspace_gmail")};
    }
    if (slug.startsWith(QLatin1String("google_workspace_"))) {
        return SubjectOAuthCall{QStringLiteral("google_workspace"), slug};
    }
    if (slug == QLatin1String("google_business_profile")) {
        return SubjectOAuthCall{slug, slug};
    }
    if (slug == QLatin1String("google_ads")) {
        return SubjectOAuthCall{QStringLiteral("google"), slug};
    }
    return std::nullopt;
}

bool SubjectsController::slugHasNativeLaunch(const QString& slug)
{
    return slug == QLatin1String("razorpay") || slug == QLatin1String("app_store_connect") ||
           slug == QLatin1String("google_play_console") || resolveOAuthCall(slug).has_value();
}

bool SubjectsController::connectorConnected(const QString& slug) const
{
    if (const ConnectorRoute* route = connectorRoute(slug)) {
        return OnboardingConnections::productConnected(m_productConnections,
                                                       QString::fromLatin1(route->countedProduct));
    }
    return OnboardingConnections::productConnected(m_productConnections, slug) ||
           m_connections.value(slug, false);
}

bool SubjectsController::hasSetupRequest(const QString& subjectLabel) const
{
    return std::any_of(m_fdeNeeds.begin(), m_fdeNeeds.end(), [&](const SubjectFdeNeed& need) {
        return need.subjectLabel == subjectLabel;
    });
}

void SubjectsController::recordConnected(const QString& seedId, const QString& slug)
{
    const SubjectConnectedProvider record{seedId, slug};
    if (!m_connectedProviders.contains(record)) {
        m_connectedProviders.append(record);
    }
}

void SubjectsController::connectOAuth(const SubjectConnectorEntry& connector, const QString& seedId)
{
    if (m_connectingSlug) {
        return;
    }
    const std::optional<SubjectOAuthCall> call = resolveOAuthCall(connector.slug);
    if (!call) {
        return;
    }
    AsyncErrors::detach(runConnect(connector.slug, *call, seedId));
}

QCoro::Task<void> SubjectsController::runConnect(QString slug, SubjectOAuthCall call,
                                                 QString seedId)
{
    m_connectingSlug = slug;
    Q_EMIT changed();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto request = [call]() -> QCoro::Task<SubjectSignIn> {
        const std::shared_ptr<HttpCancelToken> token = HttpCancelToken::ambient();
        SubjectSignIn signIn;
        auto connecting = settle(
            [&call] { return OAuthConnectionService::connect(call.provider, call.product); });
        auto connected = co_await std::move(connecting);
        if (connected.failure) {
            signIn.failure = AsyncErrors::describe(connected.failure);
            co_return signIn;
        }
        signIn.result = std::move(*connected.value);
        // Once the sign-in answered, the status is read again before the page settles.
        signIn.status = co_await underToken(
            token, [] { return OnboardingConnections::readConnectionStatus(); });
        co_return signIn;
    };
    auto outcome = co_await m_requests.run(std::move(request));
    if (outcome.dropped()) {
        co_return;
    }
    const SubjectSignIn& signIn = outcome.value();
    m_connectingSlug.reset();
    if (!signIn.result) {
        Q_EMIT changed();
        if (!OnboardingConnections::isCancelled(signIn.failure)) {
            Q_EMIT failed(QString::fromUtf8(kConnectFailed), false);
        }
        co_return;
    }
    // This read is newer than any still running.
    m_status.cancel();
    m_connections = signIn.status.providers;
    m_productConnections = signIn.status.products;
    const bool connected =
        signIn.result->value(QStringLiteral("status")) == QLatin1String("success");
    if (connected) {
        recordConnected(seedId, slug);
    }
    Q_EMIT changed();
    if (!connected) {
        const QString message = signIn.result->value(QStringLiteral("message"));
        Q_EMIT failed(message.isEmpty() ? QString::fromUtf8(kConnectFailed) : message, false);
    }
}

void SubjectsController::beginSetup(const QString& slug)
{
    m_connectingSlug = slug;
    Q_EMIT changed();
}

void SubjectsController::finishSetup(const QString& slug, const QString& seedId)
{
    AsyncErrors::detach(runFinishSetup(slug, seedId));
}

QCoro::Task<void> SubjectsController::runFinishSetup(QString slug, QString seedId)
{
    // The setup pages report no result: the connection counts when the service shows it.
    m_status.cancel();
    auto status =
        co_await m_requests.run([] { return OnboardingConnections::readConnectionStatus(); });
    if (status.dropped()) {
        co_return;
    }
    m_connections = status.value().providers;
    m_productConnections = status.value().products;
    m_connectingSlug.reset();
    if (connectorConnected(slug)) {
        recordConnected(seedId, slug);
    }
    Q_EMIT changed();
}
