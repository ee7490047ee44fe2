#include "state/dashboard/widget_orchestrator.h"

#include "services/net/http_request.h"
#include "services/net/logged_call.h"
#include "services/stores/preferences_store.h"
#include "services/stores/session_keys.h"
#include "models/widget_failure.h"
#include "services/app_wide/widget_failure_bus.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_provider.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

using Json = nlohmann::ordered_json;

namespace {

const QString kOrchestratorTag = QStringLiteral("[WidgetOrchestrator] ");

std::function<QString()>& cacheOwnerSource()
{
    static std::function<QString()> source;
    return source;
}

QString orchestratorScopeText(const std::optional<QString>& scope)
{
    return scope ? *scope : QStringLiteral("null");
}

} // namespace

WidgetOrchestrator::WidgetOrchestrator(std::unique_ptr<WidgetCacheService> cache, QObject* parent)
    : QObject(parent)
    , m_cache(cache ? std::move(cache) : std::make_unique<WidgetCacheService>())
    , m_notifyTimer(new QTimer(this))
    , m_freshnessTimer(new QTimer(this))
{
    m_notifyTimer->setSingleShot(true);
    m_notifyTimer->setInterval(kFrameMs);
    connect(m_notifyTimer, &QTimer::timeout, this, &WidgetOrchestrator::runListeners);
    m_freshnessTimer->setInterval(kFreshnessIntervalMs);
    connect(m_freshnessTimer, &QTimer::timeout, this, [this] { checkFreshness(); });
    syncCacheOwner();
}

WidgetOrchestrator::~WidgetOrchestrator()
{
    // First: coroutines resumed by the cancellation below must not touch this object.
    *m_alive = false;
    if (m_activeStream) {
        m_activeStream->cancel();
    }
}

void WidgetOrchestrator::setCacheOwnerSource(std::function<QString()> source)
{
    cacheOwnerSource() = std::move(source);
}

void WidgetOrchestrator::syncCacheOwner()
{
    QString owner;
    if (const auto& source = cacheOwnerSource()) {
        owner = source();
    } else {
        owner =
            PreferencesStore::instance().getString(SessionKeys::lastLeaderId).value_or(QString());
    }
    // A separator that no id holds, so that ("a", "b c") and ("a b", "c") differ.
    m_cache->setOwner(owner + QChar(0x1f) + m_scope.value_or(QString()));
}

QCoro::Task<void> WidgetOrchestrator::initialize()
{
    if (m_initialized) {
        co_return;
    }
    const auto alive = m_alive;
    const int generation = m_generation;
    syncCacheOwner();
    co_await m_cache->initialize();
    const QHash<QString, QString> dismissed = co_await m_cache->getDismissedWidgetsWithHashes();
    if (!*alive || generation != m_generation) {
        co_return;
    }
    for (auto it = dismissed.cbegin(); it != dismissed.cend(); ++it) {
        m_dismissed.insert(it.key(), it.value());
    }
    m_initialized = true;
}

void WidgetOrchestrator::registerProvider(std::shared_ptr<WidgetProvider> provider)
{
    if (!provider) {
        debugPrint(lcDash(), kOrchestratorTag + QStringLiteral("Ignored an empty provider"));
        return;
    }
    const QString id = provider->moduleId();
    const bool known = std::any_of(m_providers.cbegin(), m_providers.cend(),
                                   [&id](const auto& p) { return p->moduleId() == id; });
    if (known) {
        return;
    }
    // After every provider of the same or a higher priority.
    const auto at = std::upper_bound(
        m_providers.begin(), m_providers.end(), provider->priority(),
        [](int priority, const auto& existing) { return priority > existing->priority(); });
    m_providers.insert(at, std::move(provider));
}

QSet<QString> WidgetOrchestrator::registeredProviderModuleIds() const
{
    QSet<QString> ids;
    for (const auto& provider : m_providers) {
        ids.insert(provider->moduleId());
    }
    return ids;
}

std::shared_ptr<const Json> WidgetOrchestrator::getModuleData(const QString& moduleId) const
{
    return m_moduleData.value(moduleId);
}

std::optional<QString> WidgetOrchestrator::getShapeIdForModule(const QString& moduleId) const
{
    if (const auto shape = m_shapeIds.constFind(moduleId); shape != m_shapeIds.cend()) {
        return *shape;
    }
    const auto data = m_moduleData.value(moduleId);
    if (data && data->is_object()) {
        const auto it = data->find("shapeId");
        if (it != data->end() && it->is_string()) {
            return QString::fromStdString(it->get<std::string>());
        }
    }
    return std::nullopt;
}

std::shared_ptr<WidgetProvider> WidgetOrchestrator::ownerOf(const QString& cardId) const
{
    for (const auto& provider : m_providers) {
        if (cardId.startsWith(provider->moduleId())) {
            return provider;
        }
    }
    return nullptr;
}

QCoro::Task<QList<ModuleCards>> WidgetOrchestrator::loadAndCollect()
{
    const auto alive = m_alive;
    if (!m_initialized) {
        co_await initialize();
        if (!*alive) {
            co_return QList<ModuleCards>();
        }
    }
    syncCacheOwner();
    if (m_moduleData.isEmpty()) {
        const int generation = m_generation;
        auto cached = co_await m_cache->getAllValidModules();
        if (!*alive) {
            co_return QList<ModuleCards>();
        }
        // A scope or workspace change meanwhile: the entries read belong to the old one.
        if (!cached.isEmpty() && m_moduleData.isEmpty() && generation == m_generation) {
            m_moduleData = std::move(cached);
            // Every subscriber's cards were made of the memory this replaces.
            m_changedWhole = true;
        }
    }
    co_return co_await collect(m_providers);
}

QCoro::Task<QList<HomeWidget>> WidgetOrchestrator::getAllWidgets(GetAllWidgetsOptions options)
{
    const QList<ModuleCards> modules = co_await getAllWidgetsByModule(options);
    QList<HomeWidget> cards;
    for (const ModuleCards& module : modules) {
        cards.append(module.cards);
    }
    co_return cards;
}

QCoro::Task<QList<ModuleCards>>
WidgetOrchestrator::getAllWidgetsByModule(GetAllWidgetsOptions options)
{
    const auto alive = m_alive;
    const bool fetchFull = options.fullRefresh || options.forceRefresh;
    QList<ModuleCards> modules = co_await loadAndCollect();
    if (!*alive) {
        co_return modules;
    }
    if (!options.skipBackgroundFetch) {
        fetchInBackground(fetchFull);
    }
    co_return modules;
}

QCoro::Task<QList<ModuleCards>> WidgetOrchestrator::collectModules(QSet<QString> moduleIds)
{
    std::vector<std::shared_ptr<WidgetProvider>> chosen;
    for (const auto& provider : m_providers) {
        if (moduleIds.contains(provider->moduleId())) {
            chosen.push_back(provider);
        }
    }
    co_return co_await collect(std::move(chosen));
}

// `providers` is a copy: a provider registered during the collection waits for the next one.
QCoro::Task<QList<ModuleCards>>
WidgetOrchestrator::collect(std::vector<std::shared_ptr<WidgetProvider>> providers)
{
    const auto alive = m_alive;
    QList<ModuleCards> collected;
    QStringList ids;
    for (const auto& provider : providers) {
        const QString moduleId = provider->moduleId();
        ModuleCards& module = collected.emplace_back(ModuleCards{moduleId, {}});
        QList<HomeWidget>& cards = module.cards;
        bool stopped = false;
        // Awaited at once: the body holds references to this frame.
        auto reading = settle([&]() -> QCoro::Task<void> {
            // Read once: the provider reads this copy even if memory changes meanwhile.
            const ModuleData data = m_moduleData.value(moduleId);
            if (!co_await provider->hasWidgets(data)) {
                co_return;
            }
            const QList<HomeWidget> made = co_await provider->getWidgets(data);
            if (!*alive) {
                stopped = true;
                co_return;
            }
            const bool fresh = m_freshModules.contains(moduleId);
            // Read from the cache only for a dismissed card, the one thing it decides.
            std::optional<std::optional<QString>> moduleHash;
            for (const HomeWidget& card : made) {
                const auto dismissed = m_dismissed.constFind(card.id());
                if (dismissed == m_dismissed.cend()) {
                    cards.append(card.collectedCopy(fresh));
                    ids.append(card.id());
                    continue;
                }
                const QString dismissedHash = *dismissed;
                if (!moduleHash) {
                    auto hashRead = m_cache->getModuleHash(moduleId);
                    moduleHash = co_await std::move(hashRead);
                    if (!*alive) {
                        stopped = true;
                        co_return;
                    }
                }
                const std::optional<QString>& hash = *moduleHash;
                if (!hash || hash->isEmpty() || *hash == dismissedHash) {
                    continue;
                }
                // The module changed since the dismissal: the card returns.
                cards.append(card.collectedCopy(fresh));
                ids.append(card.id());
                m_dismissed.remove(card.id());
                co_await m_cache->removeDismissedWidget(card.id());
                if (!*alive) {
                    stopped = true;
                    co_return;
                }
            }
        });
        const std::exception_ptr readFailure = (co_await std::move(reading)).failure;
        if (stopped) {
            co_return collected;
        }
        if (readFailure) {
            consolePrint(lcDash(), kOrchestratorTag + moduleId + QStringLiteral(" error: ") +
                                       AsyncErrors::describe(readFailure));
            if (!*alive) {
                co_return collected;
            }
            // The card is skipped, never painted half-read; the shell names it once.
            WidgetFailure failure;
            failure.moduleId = moduleId;
            failure.shapeId = getShapeIdForModule(moduleId);
            failure.message = WidgetFailure::kDefaultMessage;
            WidgetFailureBus::instance().announce(failure);
        }
    }
    consolePrint(lcDash(), kOrchestratorTag +
                               QStringLiteral("Collected %1 widgets: ").arg(ids.size()) +
                               ids.join(QStringLiteral(", ")));
    co_return collected;
}

void WidgetOrchestrator::applyUpdate(const DashboardModuleUpdate& update)
{
    m_moduleData.insert(update.module, update.data);
    if (update.shapeId) {
        m_shapeIds.insert(update.module, *update.shapeId);
    }
}

QCoro::Task<void> WidgetOrchestrator::fetchInBackground(bool fullRefresh)
{
    if (m_fetchInFlight) {
        if (m_inFlightGeneration != m_generation) {
            // The fetch in flight belongs to an overtaken scope or workspace and is ending:
            // this one runs after it.
            m_fetchQueued = true;
            m_queuedFullRefresh = m_queuedFullRefresh || fullRefresh;
            co_return;
        }
        consolePrint(lcDash(),
                     kOrchestratorTag + QStringLiteral("fetch already in flight — skipping"));
        co_return;
    }
    const auto alive = m_alive;
    m_fetchInFlight = true;
    const int generation = m_generation;
    m_inFlightGeneration = generation;
    m_isStreaming = true;
    notifyListeners();
    DashboardStreamPtr stream = m_sseClient.streamAllModules(fullRefresh, m_scope);
    m_activeStream = stream.get();
    bool overtaken = false;
    bool gone = false;
    // Awaited at once: the body holds references to this frame.
    auto streaming = settle([&]() -> QCoro::Task<void> {
        while (true) {
            std::optional<DashboardModuleUpdate> update = co_await stream->next();
            if (!*alive) {
                gone = true;
                co_return;
            }
            if (generation != m_generation) {
                consolePrint(lcDash(), kOrchestratorTag +
                                           QStringLiteral("SSE stream abandoned (team switch)"));
                stream->cancel();
                overtaken = true;
                break;
            }
            if (!update) {
                break;
            }
            // Every module that arrived with this one is applied and written with it, in one
            // write to the cache.
            QList<DashboardModuleUpdate> arrived{std::move(*update)};
            arrived.append(stream->takeReady());
            QList<WidgetCacheService::ModuleSave> saves;
            saves.reserve(arrived.size());
            for (const DashboardModuleUpdate& one : std::as_const(arrived)) {
                applyUpdate(one);
                saves.append({one.module, one.data, one.computedAt, one.hash});
            }
            auto saving = m_cache->saveModules(std::move(saves));
            co_await std::move(saving);
            if (!*alive) {
                gone = true;
                co_return;
            }
            for (const DashboardModuleUpdate& one : std::as_const(arrived)) {
                m_freshModules.insert(one.module);
                markChanged(one.module);
            }
            notifyListeners();
        }
    });
    const std::exception_ptr failure = (co_await std::move(streaming)).failure;
    if (gone) {
        co_return;
    }
    m_activeStream = nullptr;
    m_fetchInFlight = false;
    if (failure) {
        const QString why = AsyncErrors::describe(failure);
        consolePrint(lcDash(),
                     kOrchestratorTag + QStringLiteral("Background fetch failed: ") + why);
        if (generation == m_generation) {
            m_isStreaming = false;
            m_lastFetchError = why;
            notifyListeners();
        }
    } else if (!overtaken && generation == m_generation) {
        m_isStreaming = false;
        m_lastFetchError.reset();
        consolePrint(lcDash(),
                     kOrchestratorTag +
                         QStringLiteral("SSE complete: %1 modules").arg(m_freshModules.size()));
        notifyListeners();
    }
    if (m_fetchQueued) {
        m_fetchQueued = false;
        fetchInBackground(std::exchange(m_queuedFullRefresh, false));
    }
}

void WidgetOrchestrator::raiseGeneration()
{
    ++m_generation;
    if (m_activeStream) {
        // Reading stops now; the fetch ends at its next step, and the fetch that the new
        // generation asks for runs after it.
        m_activeStream->cancel();
    }
}

void WidgetOrchestrator::addUpdateListener(const QObject* owner, std::function<void()> callback)
{
    for (auto& listener : m_listeners) {
        if (listener.owner == owner) {
            listener.callback = std::move(callback);
            return;
        }
    }
    m_listeners.append({owner, std::move(callback)});
}

void WidgetOrchestrator::removeUpdateListener(const QObject* owner)
{
    for (qsizetype i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners.at(i).owner == owner) {
            m_listeners.removeAt(i);
            return;
        }
    }
}

bool WidgetOrchestrator::hasUpdateListener(const QObject* owner) const
{
    return std::any_of(m_listeners.cbegin(), m_listeners.cend(),
                       [owner](const Listener& listener) { return listener.owner == owner; });
}

void WidgetOrchestrator::notifyListeners()
{
    if (m_notifyTimer->isActive()) {
        return;
    }
    m_notifyTimer->start();
}

void WidgetOrchestrator::runListeners()
{
    const auto alive = m_alive;
    // A copy: a listener may remove itself or others.
    const auto listeners = m_listeners;
    for (const Listener& listener : listeners) {
        if (!*alive) {
            return;
        }
        if (!hasUpdateListener(listener.owner) || !listener.callback) {
            continue;
        }
        if (const std::exception_ptr failure = failureOf([&] { listener.callback(); })) {
            consolePrint(lcDash(), kOrchestratorTag + QStringLiteral("Listener error: ") +
                                       AsyncErrors::describe(failure));
        }
    }
    if (*alive) {
        pushCards();
    }
}

void WidgetOrchestrator::markChanged(const QString& moduleId)
{
    m_changedModules.insert(moduleId);
}

QCoro::Task<void> WidgetOrchestrator::pushCards()
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&WidgetOrchestrator::cardsChanged);
    if (!isSignalConnected(signal)) {
        // Nobody holds cards that these changes would make stale.
        m_changedModules.clear();
        m_changedWhole = false;
        co_return;
    }
    if (m_pushing) {
        m_pushAgain = true;
        co_return;
    }
    const auto alive = m_alive;
    m_pushing = true;
    do {
        m_pushAgain = false;
        DashboardCardsUpdate update;
        update.whole = std::exchange(m_changedWhole, false);
        QSet<QString> changed = std::exchange(m_changedModules, {});
        // Awaited at once: the body holds references to this frame.
        auto loading = settle([&]() -> QCoro::Task<void> {
            if (update.whole) {
                update.modules = co_await loadAndCollect();
            } else if (!changed.isEmpty()) {
                update.modules = co_await collectModules(std::move(changed));
            }
        });
        if (const std::exception_ptr failure = (co_await std::move(loading)).failure) {
            update.failure = AsyncErrors::describe(failure);
            update.modules.clear();
        }
        if (!*alive) {
            co_return;
        }
        update.streaming = m_isStreaming;
        update.lastFetchError = m_lastFetchError;
        Q_EMIT cardsChanged(update);
        if (!*alive) {
            co_return;
        }
    } while (m_pushAgain);
    m_pushing = false;
}

void WidgetOrchestrator::setScope(std::optional<QString> subjectId)
{
    if (subjectId == m_scope) {
        return;
    }
    consolePrint(lcDash(), kOrchestratorTag + QStringLiteral("Scope change: ") +
                               orchestratorScopeText(m_scope) + QStringLiteral(" → ") +
                               orchestratorScopeText(subjectId));
    m_scope = std::move(subjectId);
    raiseGeneration();
    syncCacheOwner();
    m_moduleData.clear();
    m_shapeIds.clear();
    m_freshModules.clear();
    m_changedWhole = true;
    notifyListeners();
    Q_EMIT scopeChanged();
    fetchInBackground(true);
}

QCoro::Task<void> WidgetOrchestrator::refreshModule(QString moduleId)
{
    const auto alive = m_alive;
    const int generation = m_generation;
    const RestCall::FailureLine failed{&lcDash(), kOrchestratorTag +
                                                      QStringLiteral("refreshModule(") + moduleId +
                                                      QStringLiteral(") failed: ")};
    // `alive` guards `this` after every suspension.
    auto refreshing = RestCall::orNothing(
        RestCall::guarded(failed, [this, alive, generation, moduleId]() -> QCoro::Task<void> {
            const std::optional<DashboardModuleUpdate> update =
                co_await m_sseClient.refreshModule(moduleId, m_scope);
            if (!*alive || !update) {
                co_return;
            }
            if (generation != m_generation) {
                consolePrint(lcDash(),
                             kOrchestratorTag + QStringLiteral("refreshModule(") + moduleId +
                                 QStringLiteral(") dropped: the scope or workspace changed"));
                co_return;
            }
            applyUpdate(*update);
            co_await m_cache->saveModuleData(update->module, *update->data, update->computedAt,
                                             update->hash);
            if (!*alive) {
                co_return;
            }
            markChanged(update->module);
            notifyListeners();
        }));
    co_await std::move(refreshing);
}

QCoro::Task<void> WidgetOrchestrator::dismissWidget(QString cardId)
{
    const auto alive = m_alive;
    const std::shared_ptr<WidgetProvider> owner = ownerOf(cardId);
    std::optional<QString> hash;
    if (owner) {
        hash = co_await m_cache->getModuleHash(owner->moduleId());
        if (!*alive) {
            co_return;
        }
    }
    m_dismissed.insert(cardId, hash.value_or(QString()));
    co_await m_cache->addDismissedWidget(cardId, hash.value_or(QString()));
    if (owner) {
        co_await owner->onWidgetDismissed(cardId);
    }
    if (*alive) {
        consolePrint(lcDash(), kOrchestratorTag + QStringLiteral("Dismissed: ") + cardId);
    }
}

QCoro::Task<void> WidgetOrchestrator::handleWidgetTap(QString cardId)
{
    if (const std::shared_ptr<WidgetProvider> owner = ownerOf(cardId)) {
        co_await owner->onWidgetTapped(cardId);
    }
}

void WidgetOrchestrator::startFreshnessWatch()
{
    if (++m_freshnessWatchers > 1) {
        return;
    }
    consolePrint(lcDash(), kOrchestratorTag + QStringLiteral("Freshness watch started"));
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_lifecycle = connect(app, &QGuiApplication::applicationStateChanged, this,
                              &WidgetOrchestrator::didChangeAppLifecycleState);
    }
    m_freshnessTimer->start();
}

void WidgetOrchestrator::stopFreshnessWatch()
{
    if (m_freshnessWatchers <= 0) {
        return;
    }
    if (--m_freshnessWatchers > 0) {
        return;
    }
    consolePrint(lcDash(), kOrchestratorTag + QStringLiteral("Freshness watch stopped"));
    m_freshnessTimer->stop();
    disconnect(m_lifecycle);
}

bool WidgetOrchestrator::isFreshnessTimerActive() const
{
    return m_freshnessTimer->isActive();
}

void WidgetOrchestrator::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && m_freshnessWatchers > 0) {
        checkFreshness();
    }
}

QCoro::Task<void> WidgetOrchestrator::checkFreshness()
{
    // The beacon is this engine's, whoever asked for the check: it never takes a caller's cancel
    // token (the stream and the refreshes carry tokens of their own).
    const HttpCancelToken::Ambient detached(nullptr);
    return runFreshnessCheck();
}

QCoro::Task<void> WidgetOrchestrator::runFreshnessCheck()
{
    if (m_freshnessBusy) {
        co_return;
    }
    const auto alive = m_alive;
    m_freshnessBusy = true;
    // Awaited at once: the body holds references to this frame. Every way out of it either
    // finds the orchestrator gone or clears the busy flag, as the lines after it do.
    auto checking = settle([&]() -> QCoro::Task<void> {
        const std::optional<FreshnessBeacon> beacon = co_await m_dashboardService.getFreshness();
        if (!*alive) {
            co_return;
        }
        if (!beacon) {
            m_freshnessBusy = false;
            co_return;
        }
        if (m_lastFetchError) {
            consolePrint(lcDash(),
                         kOrchestratorTag +
                             QStringLiteral("Beacon healthy after a failure — retrying fetch"));
            fetchInBackground(false);
            m_freshnessBusy = false;
            co_return;
        }
        if (!m_baselinePrimed) {
            m_freshnessBaseline = *beacon;
            m_baselinePrimed = true;
            m_freshnessBusy = false;
            co_return;
        }
        const QStringList dirty = computeDirtyModules(m_freshnessBaseline, *beacon);
        m_freshnessBaseline = *beacon;
        if (!dirty.isEmpty()) {
            consolePrint(lcDash(), kOrchestratorTag + QStringLiteral("Freshness beacon: dirty=[") +
                                       dirty.join(QStringLiteral(", ")) + QLatin1Char(']'));
            if (dirty.contains(QStringLiteral("*")) || dirty.size() >= kDirtyModulesForOneStream) {
                (void)co_await getAllWidgets();
            } else {
                for (qsizetype i = 0; i < dirty.size(); i += 2) {
                    QCoro::Task<void> first = refreshModule(dirty.at(i));
                    if (i + 1 < dirty.size()) {
                        QCoro::Task<void> second = refreshModule(dirty.at(i + 1));
                        co_await first;
                        co_await second;
                    } else {
                        co_await first;
                    }
                    if (!*alive) {
                        co_return;
                    }
                }
            }
        }
    });
    if (const std::exception_ptr failure = (co_await std::move(checking)).failure) {
        if (!*alive) {
            co_return;
        }
        consolePrint(lcDash(), kOrchestratorTag + QStringLiteral("Freshness check failed: ") +
                                   AsyncErrors::describe(failure));
    }
    if (*alive) {
        m_freshnessBusy = false;
    }
}

QCoro::Task<void> WidgetOrchestrator::resetForTeamSwitch()
{
    m_lastFetchError.reset();
    raiseGeneration();
    m_initialized = false;
    m_isStreaming = false;
    m_moduleData.clear();
    m_shapeIds.clear();
    m_freshModules.clear();
    m_freshnessBaseline.clear();
    m_baselinePrimed = false;
    m_scope.reset();
    m_dismissed.clear();
    m_changedWhole = true;
    syncCacheOwner();
    co_await m_cache->clearAll();
    consolePrint(lcDash(), kOrchestratorTag + QStringLiteral("Reset for team switch"));
}

QCoro::Task<void> WidgetOrchestrator::resetForSignOut()
{
    const auto alive = m_alive;
    co_await resetForTeamSwitch();
    if (!*alive) {
        co_return;
    }
    co_await m_cache->clearEverything();
}

void WidgetOrchestrator::clearModuleDataInMemory()
{
    m_moduleData.clear();
    m_shapeIds.clear();
    m_freshModules.clear();
    // Nobody is told now; the next update hands every provider's cards.
    m_changedWhole = true;
}
