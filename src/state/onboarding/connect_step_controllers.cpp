#include "state/onboarding/connect_step_controllers.h"

#include "data/persona_catalogue.h"
#include "services/rest/connections/oauth_connection_service.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/onboarding_connections.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "state/onboarding/parallel_requests.h"
#include "state/vertical_onboarding_provider.h"
#include "utils/settled.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using OnboardingConnections::ConnectionStatus;

bool isLinkedIn(const QString& provider)
{
    return provider == QLatin1String("linkedin") || provider == QLatin1String("linkedinCommunity");
}

// The distinct "atLeastOneOf" groups in order of first appearance, and whether each has a
// connected member.
QList<std::pair<QString, bool>> connectGroups(const QList<PersonaConnectionEntry>& entries,
                                              const std::function<bool(const QString&)>& connected)
{
    QList<std::pair<QString, bool>> groups;
    for (const PersonaConnectionEntry& entry : entries) {
        const std::optional<QString> group = entry.atLeastOneOfGroup();
        if (!group) {
            continue;
        }
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& pair) { return pair.first == *group; });
        if (found == groups.end()) {
            groups.append({*group, connected(entry.provider)});
        } else {
            found->second = found->second || connected(entry.provider);
        }
    }
    return groups;
}
// The persona connections and the connection status of the first read.
struct ConnectStart {
    QList<PersonaConnectionEntry> entries;
    ConnectionStatus status;
};

// The gaps of the conditional step's first read and the connections.
struct ConditionalStart {
    QList<ConditionalConnectionGap> gaps;
    QList<OAuthConnection> connections;
};

} // namespace

std::optional<OnboardingOAuthTarget> OnboardingOAuthTarget::of(const QString& personaProvider)
{
    if (personaProvider == QLatin1String("whatsapp")) {
        return OnboardingOAuthTarget{QStringLiteral("facebook"), QStringLiteral("meta_whatsapp"),
                                     QStringLiteral("meta_whatsapp")};
    }
    if (personaProvider == QLatin1String("instagram")) {
        return OnboardingOAuthTarget{QStringLiteral("facebook"), QStringLiteral("meta_facebook"),
                                     QStringLiteral("meta_instagram")};
    }
    if (personaProvider == QLatin1String("youtube")) {
        return OnboardingOAuthTarget{QStringLiteral("google"), QStringLiteral("google_youtube"),
                                     QStringLiteral("google_youtube")};
    }
    return std::nullopt;
}

// ==== shared ====================================================================================

void ConnectStepController::refreshConnections()
{
    if (isLoading()) {
        return;
    }
    AsyncErrors::detach(runRefresh());
}

void ConnectStepController::handleConnect(const QString& provider)
{
    if (m_connecting) {
        return;
    }
    AsyncErrors::detach(runConnect(provider));
}

QCoro::Task<void> ConnectStepController::commitStep(std::function<QCoro::Task<void>()> commit,
                                                    QString failure)
{
    QCoro::Task<RequestOutcome<void>> committing = m_commit.run(std::move(commit));
    Q_EMIT changed();
    auto outcome = co_await std::move(committing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_landed = true;
        Q_EMIT leave(QStringLiteral("/onboarding/walker"));
        co_return;
    }
    // The step stays as it was, so that the user can try again.
    Q_EMIT changed();
    Q_EMIT failed(failure, true);
}

// ==== connect ===================================================================================

ConnectController::ConnectController(Inputs inputs, QObject* parent)
    : ConnectStepController(inputs, parent)
    , m_provider(inputs.provider)
{
}

ConnectController::~ConnectController()
{
    if (m_clearHandle) {
        scheduler().cancel(m_clearHandle);
    }
}

QString ConnectController::professionType() const
{
    if (m_provider) {
        if (const std::optional<QString> role =
                m_provider->state().selection(QStringLiteral("role"))) {
            if (const PersonaRole* found = findRoleById(*role)) {
                return QString(found->professionType);
            }
        }
    }
    return QStringLiteral("OTHER");
}

bool ConnectController::isConnected(const QString& provider) const
{
    if (const std::optional<OnboardingOAuthTarget> target = OnboardingOAuthTarget::of(provider)) {
        return OnboardingConnections::productConnected(m_products, target->countedProduct);
    }
    return m_connections.value(provider, false);
}

QStringList ConnectController::connectedProviders() const
{
    QStringList out;
    for (const PersonaConnectionEntry& entry : m_entries) {
        if (isConnected(entry.provider)) {
            out.append(entry.provider);
        }
    }
    return out;
}

bool ConnectController::canContinue() const
{
    if (isLoading() || isCommitting()) {
        return false;
    }
    if (connectedProviders().isEmpty()) {
        return false;
    }
    for (const PersonaConnectionEntry& entry : m_entries) {
        if (entry.isRequired() && !isConnected(entry.provider)) {
            return false;
        }
    }
    const auto connected = [this](const QString& p) { return isConnected(p); };
    for (const auto& [group, covered] : connectGroups(m_entries, connected)) {
        if (!covered) {
            return false;
        }
    }
    return !(m_companyNeeded && !m_companyConfirmed && !isCompanyLoading());
}

QString ConnectController::continueHint() const
{
    if (m_companyNeeded && !m_companyConfirmed && !isCompanyLoading()) {
        return QStringLiteral("Choose which LinkedIn page I should read.");
    }
    for (const PersonaConnectionEntry& entry : m_entries) {
        if (entry.isRequired() && !isConnected(entry.provider)) {
            return QStringLiteral("Connect the required account to continue.");
        }
    }
    const auto connected = [this](const QString& p) { return isConnected(p); };
    for (const auto& [group, covered] : connectGroups(m_entries, connected)) {
        if (!covered) {
            return QStringLiteral("Connect at least one highlighted account to continue.");
        }
    }
    return QStringLiteral("Connect one account so we have somewhere to start.");
}

void ConnectController::triggerScrape()
{
    AsyncErrors::detach(walkerApi()->triggerScrape());
}

// ---- loading ----------------------------------------------------------------------------------

void ConnectController::bootstrap()
{
    startLoading();
    Q_EMIT changed();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> ConnectController::runBootstrap()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api, type = professionType()]() -> QCoro::Task<ConnectStart> {
        // Both start at once; a failure of the persona list is the page's failure.
        ParallelRequests reads;
        QCoro::Task<QList<PersonaConnectionEntry>> entriesTask =
            reads.start([&api, &type] { return api->listPersonaConnections(type); });
        QCoro::Task<ConnectionStatus> statusTask =
            reads.start([] { return OnboardingConnections::readConnectionStatus(); });
        ConnectStart start;
        auto entriesSettle = settle([&entriesTask] { return std::move(entriesTask); });
        Settled<QList<PersonaConnectionEntry>> entries = co_await std::move(entriesSettle);
        const std::exception_ptr failure = entries.failure;
        if (entries.value) {
            start.entries = std::move(*entries.value);
        }
        start.status = co_await std::move(statusTask);
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return start;
    };
    auto outcome = co_await m_status.run(std::move(call));
    if (outcome.dropped()) {
        co_return;
    }
    setLoading(false);
    if (outcome.failed()) {
        setLoadError(AsyncErrors::describe(outcome.error()));
        Q_EMIT changed();
        co_return;
    }
    ConnectStart& start = outcome.value();
    m_entries = std::move(start.entries);
    m_connections = std::move(start.status.providers);
    m_products = std::move(start.status.products);
    if (!m_scrapeStarted && !connectedProviders().isEmpty()) {
        m_scrapeStarted = true;
        triggerScrape();
    }
    if (m_connections.value(QStringLiteral("linkedin")) ||
        m_connections.value(QStringLiteral("linkedinCommunity"))) {
        fetchCompanies();
    }
    Q_EMIT changed();
}

QCoro::Task<void> ConnectController::runRefresh()
{
    auto outcome =
        co_await m_status.run([] { return OnboardingConnections::readConnectionStatus(); });
    if (outcome.dropped()) {
        co_return;
    }
    m_connections = std::move(outcome.value().providers);
    m_products = std::move(outcome.value().products);
    Q_EMIT changed();
}

// ---- connecting -------------------------------------------------------------------------------

QCoro::Task<void> ConnectController::runConnect(QString provider)
{
    m_connecting = provider;
    Q_EMIT changed();
    QString oauthProvider = provider;
    std::optional<QString> product;
    if (const std::optional<OnboardingOAuthTarget> target = OnboardingOAuthTarget::of(provider)) {
        oauthProvider = target->provider;
        product = target->product;
    }
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto request = [oauthProvider, product]() -> QCoro::Task<SignIn<ConnectionStatus>> {
        const std::shared_ptr<HttpCancelToken> token = HttpCancelToken::ambient();
        SignIn<ConnectionStatus> signIn;
        auto connecting = settle([&oauthProvider, &product] {
            return OAuthConnectionService::connect(oauthProvider, product);
        });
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
    auto signing = co_await m_requests.run(std::move(request));
    if (signing.dropped()) {
        co_return;
    }
    SignIn<ConnectionStatus>& signIn = signing.value();
    m_connecting.reset();
    if (!signIn.result) {
        Q_EMIT changed();
        if (!OnboardingConnections::isCancelled(signIn.failure)) {
            Q_EMIT failed(QString::fromUtf8(kConnectFailed), false);
        }
        co_return;
    }
    // This read is newer than any still running.
    m_status.cancel();
    m_connections = std::move(signIn.status.providers);
    m_products = std::move(signIn.status.products);
    Q_EMIT changed();
    if (signIn.result->value(QStringLiteral("status")) != QLatin1String("success")) {
        const QString message = signIn.result->value(QStringLiteral("message"));
        Q_EMIT failed(message.isEmpty() ? QString::fromUtf8(kConnectFailed) : message, false);
        co_return;
    }
    if (m_assetPicker) {
        // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
        auto call = [picker = m_assetPicker, result = *signIn.result] { return picker(result); };
        auto picking = co_await m_requests.run(std::move(call));
        if (picking.dropped()) {
            co_return;
        }
        if (picking.failed()) {
            Q_EMIT changed();
            if (!OnboardingConnections::isCancelled(AsyncErrors::describe(picking.error()))) {
                Q_EMIT failed(QString::fromUtf8(kConnectFailed), false);
            }
            co_return;
        }
        if (picking.value().outcome == OAuthAssetPickerOutcome::attached) {
            m_status.cancel();
            auto status = co_await m_requests.run(
                [] { return OnboardingConnections::readConnectionStatus(); });
            if (status.dropped()) {
                co_return;
            }
            m_connections = std::move(status.value().providers);
            m_products = std::move(status.value().products);
            Q_EMIT changed();
        }
    }
    triggerScrape();
    m_justConnected = provider;
    if (m_clearHandle) {
        scheduler().cancel(m_clearHandle);
    }
    m_clearHandle = scheduler().schedule(kJustConnectedFor, this, [this] {
        m_clearHandle = 0;
        m_justConnected.reset();
        Q_EMIT changed();
    });
    Q_EMIT changed();
    if (isLinkedIn(provider)) {
        fetchCompanies();
    }
}

// ---- the LinkedIn page ------------------------------------------------------------------------

void ConnectController::fetchCompanies()
{
    if (isCompanyLoading()) {
        return;
    }
    AsyncErrors::detach(runCompanies());
}

QCoro::Task<void> ConnectController::runCompanies()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    m_companyError.reset();
    QCoro::Task<RequestOutcome<LinkedInCompanyAnchor>> reading =
        m_company.run([api] { return api->getLinkedInCompanies(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(reading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        const LinkedInCompanyAnchor& anchor = outcome.value();
        if (!anchor.needsSelection) {
            m_companyNeeded = false;
            m_companyOptions.clear();
        } else {
            m_companyNeeded = true;
            m_companyOptions = anchor.options;
            for (const LinkedInCompanyOption& option : m_companyOptions) {
                if (anchor.target && option.slug == *anchor.target) {
                    m_selectedSlug = option.slug;
                    m_companyConfirmed = true;
                }
            }
        }
    }
    Q_EMIT changed();
}

void ConnectController::selectCompany(const QString& slug)
{
    m_selectedSlug = slug;
    m_companyError.reset();
}

void ConnectController::confirmCompany()
{
    if (!m_selectedSlug || isCompanySaving()) {
        return;
    }
    AsyncErrors::detach(runConfirmCompany(*m_selectedSlug));
}

QCoro::Task<void> ConnectController::runConfirmCompany(QString slug)
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    m_companyError.reset();
    QCoro::Task<RequestOutcome<void>> saving =
        m_companySave.run([api, slug] { return api->selectLinkedInCompany(slug); });
    Q_EMIT changed();
    auto outcome = co_await std::move(saving);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_companyConfirmed = true;
        m_companyNeeded = false;
        triggerScrape();
    } else {
        m_companyError = QString::fromUtf8(kCompanySaveFailed);
    }
    Q_EMIT changed();
}

// ---- leaving ----------------------------------------------------------------------------------

void ConnectController::onContinue()
{
    if (isCommitting() || !canContinue()) {
        return;
    }
    const QStringList providers = connectedProviders();
    if (providers.isEmpty()) {
        return;
    }
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    AsyncErrors::detach(
        commitStep([api, providers] { return api->commitConnect(providers, false); },
                   QString::fromUtf8(kSaveFailed)));
}

void ConnectController::onSkip()
{
    if (isCommitting() || isLoading()) {
        return;
    }
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    AsyncErrors::detach(
        commitStep([api] { return api->commitConnect({}, true); }, QString::fromUtf8(kSaveFailed)));
}

void ConnectController::goBack()
{
    if (m_back.isPending() || m_leftBack) {
        return;
    }
    AsyncErrors::detach(runGoBack());
}

QCoro::Task<void> ConnectController::runGoBack()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->goBack(); };
    auto outcome = co_await m_back.run(std::move(call));
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        // A failed request says nothing about an earlier step: stay, and let the user retry.
        Q_EMIT failed(QString::fromUtf8(kBackFailed), true);
        co_return;
    }
    m_leftBack = true;
    Q_EMIT leave(outcome.value() ? QStringLiteral("/onboarding/walker")
                                 : QStringLiteral("/onboarding/persona-pick"));
}

// ==== conditional connect =======================================================================

ConditionalConnectController::ConditionalConnectController(Inputs inputs, QObject* parent)
    : ConnectStepController(std::move(inputs), parent)
{
}

ConditionalConnectController::~ConditionalConnectController() = default;

bool ConditionalConnectController::isConnected(const QString& provider) const
{
    return m_connections.value(provider, false);
}

QSet<QString> ConditionalConnectController::satisfiedGroups() const
{
    QSet<QString> groups;
    for (const ConditionalConnectionGap& gap : m_gaps) {
        if (!gap.isAssisted() && gap.satisfyGroup && isConnected(gap.provider)) {
            groups.insert(*gap.satisfyGroup);
        }
    }
    return groups;
}

bool ConditionalConnectController::isCovered(const ConditionalConnectionGap& gap) const
{
    return gap.satisfyGroup && satisfiedGroups().contains(*gap.satisfyGroup) &&
           !isConnected(gap.provider);
}

bool ConditionalConnectController::allGapsSatisfied() const
{
    if (m_gaps.isEmpty()) {
        return false;
    }
    const QSet<QString> groups = satisfiedGroups();
    for (const ConditionalConnectionGap& gap : m_gaps) {
        if (gap.isAssisted()) {
            continue;
        }
        const bool satisfied =
            gap.satisfyGroup ? groups.contains(*gap.satisfyGroup) : isConnected(gap.provider);
        if (!satisfied) {
            return false;
        }
    }
    return true;
}

bool ConditionalConnectController::isRequested(const ConditionalConnectionGap& gap) const
{
    return gap.requested || m_requested.contains(gap.category.value_or(QString()));
}

QStringList ConditionalConnectController::selectedProviders() const
{
    QStringList out;
    for (const ConditionalConnectionGap& gap : m_gaps) {
        if (!gap.isAssisted() && isConnected(gap.provider)) {
            out.append(gap.provider);
        }
    }
    return out;
}

void ConditionalConnectController::bootstrap()
{
    startLoading();
    m_emptyCommitFailed = false;
    Q_EMIT changed();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> ConditionalConnectController::runBootstrap()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto task = [api]() -> QCoro::Task<ConditionalStart> {
        const std::shared_ptr<HttpCancelToken> token = HttpCancelToken::ambient();
        const WalkerState state = co_await api->getState();
        ConditionalStart start;
        if (state.currentSubstep) {
            const nlohmann::ordered_json& config = state.currentSubstep->configObject();
            JsonRead::forEachObject(config, "gaps", [&](const nlohmann::ordered_json& item) {
                start.gaps.append(ConditionalConnectionGap::fromJson(item));
            });
        }
        start.connections =
            co_await underToken(token, [] { return OAuthConnectionService::fetchConnections(); });
        co_return start;
    };
    auto outcome = co_await m_status.run(std::move(task));
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        setLoadError(AsyncErrors::describe(outcome.error()));
        setLoading(false);
        Q_EMIT changed();
        co_return;
    }
    ConditionalStart& start = outcome.value();
    m_requested.clear();
    for (const ConditionalConnectionGap& gap : start.gaps) {
        if (gap.isAssisted() && gap.requested && gap.category) {
            m_requested.insert(*gap.category);
        }
    }
    m_gaps = std::move(start.gaps);
    m_connections = OnboardingConnections::mapConnections(start.connections);
    setLoading(false);
    Q_EMIT changed();
    if (m_gaps.isEmpty()) {
        AsyncErrors::detach(runCommitEmpty());
    }
}

QCoro::Task<void> ConditionalConnectController::runCommitEmpty()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->commitConditionalConnect({}, false); };
    auto outcome = co_await m_commit.run(std::move(call));
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        // Going back to the walker now would only bring the user here again.
        m_emptyCommitFailed = true;
        Q_EMIT changed();
        co_return;
    }
    Q_EMIT leave(QStringLiteral("/onboarding/walker"));
}

QCoro::Task<void> ConditionalConnectController::runRefresh()
{
    auto outcome = co_await m_status.run([] { return OAuthConnectionService::fetchConnections(); });
    if (outcome.dropped()) {
        co_return;
    }
    m_connections = OnboardingConnections::mapConnections(outcome.value());
    Q_EMIT changed();
}

QCoro::Task<void> ConditionalConnectController::runConnect(QString provider)
{
    m_connecting = provider;
    Q_EMIT changed();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto request = [provider]() -> QCoro::Task<SignIn<QList<OAuthConnection>>> {
        const std::shared_ptr<HttpCancelToken> token = HttpCancelToken::ambient();
        SignIn<QList<OAuthConnection>> signIn;
        auto connecting =
            settle([&provider] { return OAuthConnectionService::connect(provider, std::nullopt); });
        auto connected = co_await std::move(connecting);
        if (connected.failure) {
            signIn.failure = AsyncErrors::describe(connected.failure);
            co_return signIn;
        }
        signIn.result = std::move(*connected.value);
        signIn.status =
            co_await underToken(token, [] { return OAuthConnectionService::fetchConnections(); });
        co_return signIn;
    };
    auto signing = co_await m_requests.run(std::move(request));
    if (signing.dropped()) {
        co_return;
    }
    const SignIn<QList<OAuthConnection>>& signIn = signing.value();
    m_connecting.reset();
    if (!signIn.result) {
        Q_EMIT changed();
        if (!OnboardingConnections::isCancelled(signIn.failure)) {
            Q_EMIT failed(QString::fromUtf8(kConnectFailed), false);
        }
        co_return;
    }
    m_status.cancel();
    m_connections = OnboardingConnections::mapConnections(signIn.status);
    Q_EMIT changed();
    if (signIn.result->value(QStringLiteral("status")) != QLatin1String("success")) {
        const QString message = signIn.result->value(QStringLiteral("message"));
        Q_EMIT failed(message.isEmpty() ? QString::fromUtf8(kConnectFailed) : message, false);
    }
}

void ConditionalConnectController::requestAssisted(const QString& category)
{
    if (m_requesting) {
        return;
    }
    AsyncErrors::detach(runAssisted(category));
}

QCoro::Task<void> ConditionalConnectController::runAssisted(QString category)
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    m_requesting = category;
    Q_EMIT changed();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto task = [api, category] { return api->requestAssistedConnect(category); };
    auto outcome = co_await m_requests.run(std::move(task));
    if (outcome.dropped()) {
        co_return;
    }
    m_requesting.reset();
    if (outcome.succeeded()) {
        m_requested.insert(category);
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        Q_EMIT failed(QString::fromUtf8(kRequestFailed), true);
    }
}

void ConditionalConnectController::onContinue()
{
    if (isCommitting() || !allGapsSatisfied()) {
        return;
    }
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    AsyncErrors::detach(commitStep(
        [api, providers = selectedProviders()] {
            return api->commitConditionalConnect(providers, false);
        },
        QString::fromUtf8(kSaveFailed)));
}

void ConditionalConnectController::onSkip()
{
    if (isCommitting()) {
        return;
    }
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    AsyncErrors::detach(commitStep(
        [api, providers = selectedProviders()] {
            return api->commitConditionalConnect(providers, true);
        },
        QString::fromUtf8(kSaveFailed)));
}
