#include "state/dashboard/dashboard_controller.h"

#include "models/dashboard_config.h"
#include "models/home_widget_preview.h"
#include "services/rest/dashboard/dashboard_card_api.h"
#include "services/rest/diagnostics/diagnostics_reporter.h"
#include "services/stores/file_logger.h"
#include "services/stores/preferences_store.h"
#include "state/media/media_preview_player.h"
#include "services/engines/widget_orchestrator_unavailable.h"
#include "state/dashboard/home_card_requests.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard/widget_provider.h"
#include "state/dashboard_config_view_model.h"
#include "state/drill_route.h"
#include "state/scope_context_view_model.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/external_link_policy.h"
#include "utils/log_categories.h"

#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kUnavailableCopy =
    QStringLiteral("I couldn't get your dashboard ready. Refresh to try again.");
const QString kLoadFailedCopy =
    QStringLiteral("Something went wrong on my end. Refresh to try again.");
const char* const kNotRegistered =
    "WidgetOrchestrator not initialized. Call AppModules.initialize() first.";

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return AsyncErrors::describe(error);
    }
}

bool isUnavailable(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const WidgetOrchestratorUnavailable&) {
        return true;
    } catch (...) {
        return false;
    }
}

QStringList idsOf(const QList<HomeWidget>& cards)
{
    QStringList ids;
    ids.reserve(cards.size());
    for (const HomeWidget& card : cards) {
        ids.append(card.id());
    }
    return ids;
}

bool playable(const HomeWidgetPreviewItem& item)
{
    const auto& meta = item.meta();
    return meta && meta->is_object() && meta->contains("audioPlayable") &&
           meta->at("audioPlayable").is_boolean() && meta->at("audioPlayable").get<bool>();
}

} // namespace

DashboardController::DashboardController(Surface surface, Services services, QObject* parent)
    : QObject(parent)
    , m_surface(surface)
    , m_services(std::move(services))
    // The dashboard's refresh button is busy until its first load has said otherwise.
    , m_streaming(surface == Surface::dashboard)
{
    if (!m_services.cardApi) {
        m_services.cardApi = std::make_shared<const DashboardCardApi>();
    }
    if (!m_services.cardRequests) {
        m_services.cardRequests = HomeCardRequests::overServices();
    }
    if (!m_services.createPlayer) {
        m_services.createPlayer = [](const QString& url) {
            return MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::audio, url);
        };
    }
    if (m_services.config) {
        connect(m_services.config, &DashboardConfigViewModel::changed, this,
                &DashboardController::onConfigChanged);
    }
    if (m_surface == Surface::dashboard) {
        m_viewMode = DashboardViewModes::fromStored(
            PreferencesStore::instance().getString(DashboardViewModes::preferenceKey()));
    }
}

DashboardController::~DashboardController()
{
    releasePlayer();
    WidgetOrchestrator* registered = m_services.engine ? m_services.engine() : nullptr;
    if (m_engine) {
        disconnect(m_engine, nullptr, this, nullptr);
        // Only a watch this controller started: the count is shared with other pages.
        if (m_freshnessStarted) {
            m_engine->stopFreshnessWatch();
        }
    }
    if (m_surface == Surface::narrowHome) {
        consolePrint(lcDash(),
                     registered
                         ? QStringLiteral("[ChatHomePage] Unsubscribed from widget updates")
                         : QStringLiteral("[ChatHomePage] No orchestrator to unsubscribe from"));
    }
}

void DashboardController::setPermissionCheck(WidgetPermissionFilter::PermissionCheck check)
{
    m_permissions = std::move(check);
}

void DashboardController::start()
{
    load(LoadKind::first);
    if (m_surface == Surface::narrowHome) {
        subscribe();
        if (m_services.scope) {
            m_services.scope->restoreFromStorage();
        }
    }
    startFreshnessWatch();
    if (m_services.config) {
        m_services.config->load();
    }
}

// ---- State -------------------------------------------------------------------------------------

DashboardController::Phase DashboardController::phase() const
{
    if (m_failure) {
        return Phase::failed;
    }
    if (!m_loaded) {
        return Phase::loadingFromCache;
    }
    return m_streaming ? Phase::streaming : Phase::ready;
}

const HomeWidget* DashboardController::card(const QString& id) const
{
    for (const HomeWidget& card : m_cards) {
        if (card.id() == id) {
            return &card;
        }
    }
    return nullptr;
}

QList<HomeWidget> DashboardController::visibleCards() const
{
    const ModuleShapeLookup shapes = moduleShapes();
    QList<HomeWidget> visible;
    for (const HomeWidget& card : m_cards) {
        if (shouldRenderHomeWidget(card, config(), shapes)) {
            visible.append(card);
        }
    }
    return visible;
}

bool DashboardController::hasVisibleCards() const
{
    const ModuleShapeLookup shapes = moduleShapes();
    return std::any_of(m_cards.cbegin(), m_cards.cend(), [this, &shapes](const HomeWidget& card) {
        return shouldRenderHomeWidget(card, config(), shapes);
    });
}

DashboardConfigViewModel* DashboardController::config() const
{
    return m_services.config.data();
}

int DashboardController::dismissedCount() const
{
    const WidgetOrchestrator* engine = m_services.engine ? m_services.engine() : nullptr;
    return engine ? engine->dismissedCount() : 0;
}

ModuleShapeLookup DashboardController::moduleShapes() const
{
    QPointer<const DashboardController> self(this);
    return [self](const QString& moduleId) -> std::optional<QString> {
        const WidgetOrchestrator* engine =
            self && self->m_services.engine ? self->m_services.engine() : nullptr;
        return engine ? engine->getShapeIdForModule(moduleId) : std::nullopt;
    };
}

std::optional<QString> DashboardController::shapeIdFor(const HomeWidget& card) const
{
    return shapeIdForHomeWidget(card, moduleShapes());
}

WidgetTileSize DashboardController::sizeFor(const HomeWidget& card) const
{
    const QList<WidgetTileSize> supported = HomeWidgetPreview::supportedSizes(card);
    if (const std::optional<QString> shape = shapeIdFor(card); shape && config()) {
        if (const auto custom = config()->findByShapeId(*shape)) {
            const auto size = static_cast<WidgetTileSize>(static_cast<int>(custom->size()));
            if (supported.contains(size)) {
                return size;
            }
        }
    }
    return supported.contains(WidgetTileSize::medium) ? WidgetTileSize::medium
                                                      : WidgetTileSize::small;
}

bool DashboardController::isSticky(const HomeWidget& card) const
{
    const std::optional<QString> shape = shapeIdFor(card);
    return shape && config() && config()->isSticky(*shape);
}

QList<std::pair<QString, QString>> DashboardController::reorderTitles() const
{
    QList<std::pair<QString, QString>> titles;
    for (const HomeWidget& card : m_cards) {
        const std::optional<QString> shapeId = shapeIdFor(card);
        const bool known = std::any_of(titles.cbegin(), titles.cend(),
                                       [&shapeId](const auto& e) { return e.first == shapeId; });
        if (shapeId && !shapeId->isEmpty() && !known) {
            titles.append({*shapeId, card.title()});
        }
    }
    return titles;
}

void DashboardController::setStreaming(bool streaming)
{
    if (m_streaming != streaming) {
        m_streaming = streaming;
        Q_EMIT streamingChanged(streaming);
    }
}

void DashboardController::setFailure(std::optional<QString> failure)
{
    if (failure != m_failure) {
        m_failure = std::move(failure);
        Q_EMIT changed();
    }
}

void DashboardController::log(const QString& dashboardLine, const QString& narrowLine) const
{
    consolePrint(lcDash(), m_surface == Surface::dashboard ? dashboardLine : narrowLine);
}

// ---- The cards ---------------------------------------------------------------------------------

int DashboardController::heldCardCount() const
{
    int count = 0;
    for (auto it = m_byModule.cbegin(); it != m_byModule.cend(); ++it) {
        count += static_cast<int>(it.value().size());
    }
    return count;
}

void DashboardController::adoptWhole(const QList<ModuleCards>& modules, quint64 since)
{
    QHash<QString, QList<HomeWidget>> next;
    for (const ModuleCards& module : modules) {
        next.insert(module.moduleId, module.cards);
    }
    // A module handed over while this collection ran is newer than what the collection read.
    for (auto it = m_handedAt.cbegin(); it != m_handedAt.cend(); ++it) {
        if (it.value() > since) {
            next.insert(it.key(), m_byModule.value(it.key()));
        }
    }
    m_byModule = std::move(next);
}

DashboardCardChanges DashboardController::recompute(const QSet<QString>& collected,
                                                    DashboardCardChanges::Cause cause, bool reset)
{
    // In the engine's provider order, as one collection of every provider lists them.
    QList<HomeWidget> held;
    QSet<QString> placed;
    if (m_engine) {
        for (const auto& provider : m_engine->providers()) {
            const QString id = provider->moduleId();
            if (const auto found = m_byModule.constFind(id); found != m_byModule.cend()) {
                held.append(*found);
                placed.insert(id);
            }
        }
    }
    for (auto it = m_byModule.cbegin(); it != m_byModule.cend(); ++it) {
        if (!placed.contains(it.key())) {
            held.append(it.value());
        }
    }
    QList<HomeWidget> next = orderHomeWidgetsForRender(
        WidgetPermissionFilter::apply(std::move(held), m_permissions), config(), moduleShapes());

    DashboardCardChanges changes;
    changes.cause = cause;
    changes.reset = reset;
    const QStringList before = idsOf(m_cards);
    const QStringList after = idsOf(next);
    const QSet<QString> beforeSet(before.cbegin(), before.cend());
    const QSet<QString> afterSet(after.cbegin(), after.cend());
    for (const QString& id : after) {
        if (!beforeSet.contains(id)) {
            changes.inserted.append(id);
        } else if (collected.contains(id)) {
            changes.updated.insert(id);
        }
    }
    for (const QString& id : before) {
        if (!afterSet.contains(id)) {
            changes.removed.append(id);
        }
    }
    QStringList keptBefore;
    for (const QString& id : before) {
        if (afterSet.contains(id)) {
            keptBefore.append(id);
        }
    }
    QStringList keptAfter;
    for (const QString& id : after) {
        if (beforeSet.contains(id)) {
            keptAfter.append(id);
        }
    }
    changes.moved = keptBefore != keptAfter;
    m_cards = std::move(next);
    return changes;
}

void DashboardController::setCards(QList<HomeWidget> cards, DashboardCardChanges changes)
{
    m_cards = std::move(cards);
    Q_EMIT cardsChanged(changes);
}

void DashboardController::attach(WidgetOrchestrator* engine)
{
    if (!engine || m_engine == engine) {
        return;
    }
    if (m_engine) {
        disconnect(m_engine, nullptr, this, nullptr);
    }
    m_engine = engine;
    connect(engine, &WidgetOrchestrator::cardsChanged, this, &DashboardController::onEngineCards);
}

QCoro::Task<WidgetOrchestrator*> DashboardController::waitForEngine()
{
    if (m_services.waitForEngine) {
        co_return co_await m_services.waitForEngine();
    }
    WidgetOrchestrator* engine = m_services.engine ? m_services.engine() : nullptr;
    if (!engine) {
        throw WidgetOrchestratorUnavailable(QStringLiteral("No dashboard engine."));
    }
    co_return engine;
}

QCoro::Task<void> DashboardController::load(LoadKind kind)
{
    if (kind == LoadKind::first) {
        co_await loadFirst();
    } else if (m_surface == Surface::dashboard) {
        co_await refreshDashboard();
    } else {
        co_await pullToRefresh();
    }
}

QCoro::Task<void> DashboardController::refresh()
{
    return load(LoadKind::manual);
}

QCoro::Task<RequestOutcome<QList<ModuleCards>>>
DashboardController::collectWhole(GetAllWidgetsOptions options, quint64& since)
{
    using Outcome = RequestOutcome<QList<ModuleCards>>;
    auto engineCall = unowned([this] { return waitForEngine(); });
    auto engine = co_await std::move(engineCall);
    if (engine.dropped()) {
        co_return Outcome::droppedOutcome();
    }
    if (engine.failed()) {
        co_return Outcome::withFailure(engine.error());
    }
    // The narrow home collects whole only for its first load, and says so once the engine is up.
    if (m_surface == Surface::narrowHome) {
        FileLogger::log(QStringLiteral("[MobileHomePage] WidgetOrchestrator ready"));
    }
    WidgetOrchestrator* ready = engine.value();
    attach(ready);
    since = m_handovers;
    auto modulesCall = unowned([ready, options] { return ready->getAllWidgetsByModule(options); });
    co_return co_await std::move(modulesCall);
}

QCoro::Task<void> DashboardController::loadFirst()
{
    const bool narrow = m_surface == Surface::narrowHome;
    if (narrow) {
        FileLogger::log(QStringLiteral("[MobileHomePage] _loadWidgets started"));
    }
    quint64 since = 0;
    auto collectCall = collectWhole({}, since);
    auto modules = co_await std::move(collectCall);
    if (modules.dropped()) {
        co_return;
    }
    if (modules.succeeded()) {
        if (narrow) {
            qsizetype returned = 0;
            for (const ModuleCards& module : modules.value()) {
                returned += module.cards.size();
            }
            FileLogger::log(QStringLiteral("[MobileHomePage] getAllWidgets returned ") +
                            QString::number(returned) + QStringLiteral(" widgets"));
        }
        adoptWhole(modules.value(), since);
        DashboardCardChanges changes = recompute({}, DashboardCardChanges::Cause::load, true);
        if (narrow) {
            FileLogger::log(QStringLiteral("[MobileHomePage] After filter: ") +
                            QString::number(m_cards.size()) + QStringLiteral(" widgets, ids: ") +
                            idsOf(m_cards).join(QStringLiteral(", ")));
        } else {
            setStreaming(m_engine && m_engine->isStreaming());
        }
        m_loaded = true;
        Q_EMIT cardsChanged(changes);
        Q_EMIT changed();
        co_return;
    }
    const QString text = describe(modules.error());
    if (!narrow) {
        consolePrint(lcDash(), QStringLiteral("[V2Dashboard] first load failed: ") + text);
        m_loaded = true;
        setStreaming(false);
        setFailure(isUnavailable(modules.error()) ? kUnavailableCopy : kLoadFailedCopy);
        Q_EMIT cardsChanged({.cause = DashboardCardChanges::Cause::load, .reset = true});
        Q_EMIT changed();
        co_return;
    }
    consolePrint(lcDash(), QStringLiteral("[ChatHomePage] Error loading widgets: ") + text);
    FileLogger::log(QStringLiteral("[MobileHomePage] _loadWidgets ERROR: ") + text);
    m_loaded = true;
    Q_EMIT cardsChanged({.cause = DashboardCardChanges::Cause::load, .reset = true});
    Q_EMIT changed();
    co_await handleFetchFailure(text, false);
}

QCoro::Task<void> DashboardController::refreshDashboard()
{
    setStreaming(true);
    setFailure(std::nullopt);
    Q_EMIT changed();
    quint64 since = 0;
    auto collectCall = collectWhole({.fullRefresh = true}, since);
    auto modules = co_await std::move(collectCall);
    if (modules.dropped()) {
        co_return;
    }
    if (modules.succeeded()) {
        adoptWhole(modules.value(), since);
        DashboardCardChanges changes = recompute({}, DashboardCardChanges::Cause::load, true);
        m_loaded = true;
        setStreaming(m_engine && m_engine->isStreaming());
        Q_EMIT cardsChanged(changes);
        Q_EMIT changed();
        co_return;
    }
    consolePrint(lcDash(), QStringLiteral("[V2Dashboard] manual refresh failed: ") +
                               describe(modules.error()));
    setFailure(isUnavailable(modules.error()) ? kUnavailableCopy : kLoadFailedCopy);
    setStreaming(false);
    Q_EMIT changed();
}

QCoro::Task<void> DashboardController::pullToRefresh()
{
    WidgetOrchestrator* engine = m_services.engine ? m_services.engine() : nullptr;
    if (!engine) {
        consolePrint(lcDash(), QStringLiteral("[ChatHomePage] Refresh failed: ") +
                                   QString::fromLatin1(kNotRegistered));
        co_return;
    }
    attach(engine);
    const quint64 since = m_handovers;
    auto modulesCall =
        unowned([engine] { return engine->getAllWidgetsByModule({.forceRefresh = true}); });
    auto modules = co_await std::move(modulesCall);
    if (modules.dropped()) {
        co_return;
    }
    if (modules.failed()) {
        consolePrint(lcDash(),
                     QStringLiteral("[ChatHomePage] Refresh failed: ") + describe(modules.error()));
        co_return;
    }
    adoptWhole(modules.value(), since);
    Q_EMIT cardsChanged(recompute({}, DashboardCardChanges::Cause::load, true));
}

QCoro::Task<void> DashboardController::subscribe()
{
    auto engineCall = unowned([this] { return waitForEngine(); });
    auto engine = co_await std::move(engineCall);
    if (engine.dropped()) {
        co_return;
    }
    if (engine.failed()) {
        consolePrint(lcDash(),
                     QStringLiteral("[ChatHomePage] Could not subscribe to widget updates: ") +
                         describe(engine.error()));
        co_return;
    }
    attach(engine.value());
    consolePrint(lcDash(), QStringLiteral("[ChatHomePage] Subscribed to widget updates"));
}

QCoro::Task<void> DashboardController::startFreshnessWatch()
{
    auto engineCall = unowned([this] { return waitForEngine(); });
    auto engine = co_await std::move(engineCall);
    if (engine.dropped()) {
        co_return;
    }
    if (engine.failed()) {
        log(QStringLiteral("[V2Dashboard] freshness watch not started: ") +
                describe(engine.error()),
            QStringLiteral("[MobileHomePage] freshness watch not started: ") +
                describe(engine.error()));
        co_return;
    }
    attach(engine.value());
    engine.value()->startFreshnessWatch();
    m_freshnessStarted = true;
}

void DashboardController::onEngineCards(const DashboardCardsUpdate& update)
{
    if (update.failure) {
        log(QStringLiteral("[V2Dashboard] getAllWidgets in refresh failed: ") + *update.failure,
            QStringLiteral("[ChatHomePage] Error reloading widgets: ") + *update.failure);
        return;
    }
    QSet<QString> collected;
    ++m_handovers;
    if (update.whole) {
        m_byModule.clear();
    }
    for (const ModuleCards& module : update.modules) {
        m_byModule.insert(module.moduleId, module.cards);
        m_handedAt.insert(module.moduleId, m_handovers);
        for (const HomeWidget& card : module.cards) {
            collected.insert(card.id());
        }
    }
    if (update.whole) {
        // Everything else was made of the memory the engine replaced.
        for (auto it = m_handedAt.begin(); it != m_handedAt.end(); ++it) {
            it.value() = m_handovers;
        }
    }
    const DashboardCardChanges changes =
        recompute(collected, DashboardCardChanges::Cause::update, update.whole);
    if (m_surface == Surface::dashboard) {
        consolePrint(lcDash(),
                     QStringLiteral("[V2Dashboard] refresh: ") + QString::number(heldCardCount()) +
                         QStringLiteral(" from orchestrator, ") + QString::number(m_cards.size()) +
                         QStringLiteral(" after filter, streaming=") +
                         (update.streaming ? QStringLiteral("true") : QStringLiteral("false")));
        setStreaming(update.streaming);
    } else {
        m_loaded = true;
        setStreaming(update.streaming);
    }
    Q_EMIT cardsChanged(changes);
    Q_EMIT changed();
    afterUpdate(update.lastFetchError, update.streaming);
}

void DashboardController::redrawFromEngine()
{
    const DashboardCardChanges changes = recompute({}, DashboardCardChanges::Cause::update, false);
    const bool streaming = m_engine ? m_engine->isStreaming() : m_streaming;
    if (m_surface == Surface::dashboard) {
        consolePrint(lcDash(),
                     QStringLiteral("[V2Dashboard] refresh: ") + QString::number(heldCardCount()) +
                         QStringLiteral(" from orchestrator, ") + QString::number(m_cards.size()) +
                         QStringLiteral(" after filter, streaming=") +
                         (streaming ? QStringLiteral("true") : QStringLiteral("false")));
    }
    setStreaming(streaming);
    Q_EMIT cardsChanged(changes);
    Q_EMIT changed();
    afterUpdate(m_engine ? m_engine->lastFetchError() : std::nullopt, streaming);
}

// ---- Failure reports ---------------------------------------------------------------------------

QCoro::Task<void> DashboardController::afterUpdate(std::optional<QString> lastError, bool streaming)
{
    if (lastError && !streaming) {
        co_await handleFetchFailure(*lastError, true);
        co_return;
    }
    if (lastError || !m_failure || m_reporting) {
        if (m_failure == DashboardFailureCopy::queued()) {
            co_await promoteQueuedCopy();
        }
        co_return;
    }
    setFailure(std::nullopt);
}

QCoro::Task<void> DashboardController::handleFetchFailure(QString error, bool fromEngine)
{
    if (m_reporting || m_failure) {
        co_return;
    }
    m_reporting = true;
    auto reportedCall = unowned([this, error = std::move(error), fromEngine]() mutable {
        return reportAndShow(std::move(error), fromEngine);
    });
    auto reported = co_await std::move(reportedCall);
    if (reported.dropped()) {
        co_return;
    }
    m_reporting = false;
    if (reported.failed()) {
        log(QStringLiteral("[V2Dashboard] failure report failed: ") + describe(reported.error()),
            QStringLiteral("[ChatHomePage] Failure report failed: ") + describe(reported.error()));
    }
    Q_EMIT changed();
}

QCoro::Task<void> DashboardController::reportAndShow(QString error, bool fromEngine)
{
    setFailure(DashboardFailureCopy::reporting());
    if (m_surface == Surface::dashboard) {
        m_loaded = true;
        setStreaming(false);
        Q_EMIT changed();
    }
    auto outcomeCall = unowned([error = std::move(error)]() mutable {
        return DiagnosticsReporter::report(std::move(error));
    });
    auto outcome = co_await std::move(outcomeCall);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        outcome.rethrow();
    }
    // The dashboard's failures all come from the engine.
    if ((fromEngine || m_surface == Surface::dashboard) && engineRecovered()) {
        setFailure(std::nullopt);
        co_return;
    }
    setFailure(outcome.value() == ReportOutcome::delivered ? DashboardFailureCopy::delivered()
                                                           : DashboardFailureCopy::queued());
}

bool DashboardController::engineRecovered() const
{
    const WidgetOrchestrator* engine = m_services.engine ? m_services.engine() : nullptr;
    return engine && !engine->lastFetchError();
}

QCoro::Task<void> DashboardController::promoteQueuedCopy()
{
    auto outcomeCall = unowned([] { return DiagnosticsReporter::outcomeFor(); });
    auto outcome = co_await std::move(outcomeCall);
    if (outcome.dropped() || !outcome.succeeded()) {
        co_return;
    }
    if (outcome.value() == ReportOutcome::delivered &&
        m_failure == DashboardFailureCopy::queued()) {
        setFailure(DashboardFailureCopy::delivered());
    }
}

// ---- The configuration -------------------------------------------------------------------------

void DashboardController::onConfigChanged()
{
    if (m_surface == Surface::narrowHome && config() && config()->isLoaded()) {
        QList<HomeWidget> ordered = orderHomeWidgetsForRender(m_cards, config(), moduleShapes());
        const QStringList before = idsOf(m_cards);
        const QStringList after = idsOf(ordered);
        DashboardCardChanges changes;
        changes.cause = DashboardCardChanges::Cause::configuration;
        changes.reset = true;
        for (const QString& id : before) {
            if (!after.contains(id)) {
                changes.removed.append(id);
            }
        }
        changes.moved = before != after;
        setCards(std::move(ordered), changes);
        return;
    }
    // Pins, sizes and what renders follow at once; the order follows at the next load or update.
    Q_EMIT cardsChanged({.cause = DashboardCardChanges::Cause::configuration, .reset = true});
}

void DashboardController::setViewMode(DashboardViewMode mode)
{
    if (mode == m_viewMode) {
        return;
    }
    m_viewMode = mode;
    Q_EMIT viewModeChanged(mode);
    if (!PreferencesStore::instance().setString(DashboardViewModes::preferenceKey(),
                                                DashboardViewModes::name(mode))) {
        consolePrint(lcDash(),
                     QStringLiteral("[V2Dashboard] failed to persist view mode: write refused"));
    }
}

QCoro::Task<void> DashboardController::moveCard(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_cards.size() || to >= m_cards.size()) {
        co_return;
    }
    if (areaForHomeWidget(m_cards.at(from)) != areaForHomeWidget(m_cards.at(to))) {
        Q_EMIT message(QStringLiteral("Tiles reorder within their own section"));
        co_return;
    }
    QList<HomeWidget> next = m_cards;
    const HomeWidget moved = next.takeAt(from);
    const int insertAt = std::clamp(from < to ? to - 1 : to, 0, static_cast<int>(next.size()));
    next.insert(insertAt, moved);
    setCards(std::move(next), {.cause = DashboardCardChanges::Cause::edit, .moved = true});
    QStringList shapes;
    for (const HomeWidget& card : m_cards) {
        if (const auto shape = shapeIdFor(card)) {
            shapes.append(*shape);
        }
    }
    QPointer<DashboardConfigViewModel> config = m_services.config;
    if (shapes.isEmpty() || !config) {
        co_return;
    }
    auto savedCall =
        unowned([config, shapes]() mutable { return config->reorderVisible(std::move(shapes)); });
    auto saved = co_await std::move(savedCall);
    if (saved.dropped() || (saved.succeeded() && saved.value())) {
        co_return;
    }
    Q_EMIT message(config
                       ? config->errorMessage().value_or(QStringLiteral("Couldn't save new order"))
                       : QStringLiteral("Couldn't save new order"));
    redrawFromEngine();
}

QCoro::Task<void> DashboardController::dropCard(QString draggedId, QString targetId)
{
    const auto indexOf = [this](const QString& id) {
        for (int i = 0; i < m_cards.size(); ++i) {
            if (m_cards.at(i).id() == id) {
                return i;
            }
        }
        return -1;
    };
    const int from = indexOf(draggedId);
    const int to = indexOf(targetId);
    if (from < 0 || to < 0) {
        co_return;
    }
    co_await moveCard(from, to);
}

void DashboardController::moveByStep(const QString& cardId, int step)
{
    // The neighbouring visible card of the same area, in that direction.
    const QList<HomeWidget> visible = visibleCards();
    int at = -1;
    for (int i = 0; i < visible.size(); ++i) {
        if (visible.at(i).id() == cardId) {
            at = i;
        }
    }
    const int other = at + step;
    if (at < 0 || other < 0 || other >= visible.size()) {
        return;
    }
    if (step < 0) {
        dropCard(cardId, visible.at(other).id());
    } else if (other + 1 < visible.size() &&
               areaForHomeWidget(visible.at(other + 1)) == areaForHomeWidget(visible.at(at))) {
        dropCard(cardId, visible.at(other + 1).id());
    } else {
        // The last of its area: the neighbour moves before it instead.
        dropCard(visible.at(other).id(), cardId);
    }
}

QCoro::Task<void> DashboardController::setSize(QString shapeId, WidgetTileSize size)
{
    QPointer<DashboardConfigViewModel> config = m_services.config;
    if (!config) {
        co_return;
    }
    const auto option = static_cast<WidgetSizeOption>(static_cast<int>(size));
    auto savedCall = unowned([config, shapeId, option]() mutable {
        return config->setSize(std::move(shapeId), option);
    });
    auto saved = co_await std::move(savedCall);
    if (saved.dropped()) {
        co_return;
    }
    if (saved.succeeded() && saved.value()) {
        Q_EMIT cardsChanged({.cause = DashboardCardChanges::Cause::edit, .reset = true});
        co_return;
    }
    Q_EMIT message(config
                       ? config->errorMessage().value_or(QStringLiteral("Couldn't resize widget"))
                       : QStringLiteral("Couldn't resize widget"));
}

QCoro::Task<void> DashboardController::toggleSticky(QString shapeId)
{
    QPointer<DashboardConfigViewModel> config = m_services.config;
    if (!config) {
        co_return;
    }
    const bool pin = !config->isSticky(shapeId);
    auto savedCall = unowned(
        [config, shapeId, pin]() mutable { return config->setSticky(std::move(shapeId), pin); });
    auto saved = co_await std::move(savedCall);
    if (saved.dropped()) {
        co_return;
    }
    if (saved.succeeded() && saved.value()) {
        Q_EMIT cardsChanged({.cause = DashboardCardChanges::Cause::edit, .reset = true});
        Q_EMIT message(
            pin ? QStringLiteral(
                      "Pinned. It stays on your dashboard even when there is nothing to report.")
                : QStringLiteral(
                      "Unpinned. It will drop out of view while it has nothing to report."));
        co_return;
    }
    Q_EMIT message(config ? config->errorMessage().value_or(QStringLiteral("Couldn't pin widget"))
                          : QStringLiteral("Couldn't pin widget"));
}

// ---- One card ----------------------------------------------------------------------------------

QCoro::Task<void> DashboardController::dismiss(HomeWidget card, bool persistent)
{
    const QString id = card.id();
    const auto forget = [this, id] {
        for (auto it = m_byModule.begin(); it != m_byModule.end(); ++it) {
            it.value().removeIf([&id](const HomeWidget& held) { return held.id() == id; });
        }
    };
    if (m_surface == Surface::narrowHome) {
        if (!this->card(id)) {
            co_return;
        }
        m_dismissingIds.insert(id);
        Q_EMIT changed();
        const std::optional<QString> shapeId = shapeIdFor(card);
        const bool hides = persistent && shapeId && !shapeId->isEmpty();
        QTimer::singleShot(kDismissDelayMs, this, [this, id, hides, forget] {
            QList<HomeWidget> next = m_cards;
            next.removeIf([&id](const HomeWidget& c) { return c.id() == id; });
            if (!hides) {
                forget();
            }
            m_dismissingIds.remove(id);
            setCards(std::move(next),
                     {.cause = DashboardCardChanges::Cause::edit, .removed = {id}});
            Q_EMIT changed();
        });
        if (hides) {
            hideShape(*shapeId);
        } else if (WidgetOrchestrator* engine = m_services.engine ? m_services.engine() : nullptr) {
            engine->dismissWidget(id);
        }
        co_return;
    }
    QList<HomeWidget> next = m_cards;
    next.removeIf([&id](const HomeWidget& c) { return c.id() == id; });
    if (!persistent) {
        forget();
    }
    setCards(std::move(next), {.cause = DashboardCardChanges::Cause::edit, .removed = {id}});
    if (persistent) {
        const std::optional<QString> shape = shapeIdFor(card);
        if (!shape) {
            Q_EMIT message(
                QStringLiteral("Widget metadata not loaded yet — try again in a moment."));
            redrawFromEngine();
            co_return;
        }
        QPointer<DashboardConfigViewModel> config = m_services.config;
        if (!config) {
            co_return;
        }
        auto savedCall =
            unowned([config, shape = *shape]() mutable { return config->hide(std::move(shape)); });
        auto saved = co_await std::move(savedCall);
        if (saved.dropped() || (saved.succeeded() && saved.value())) {
            co_return;
        }
        Q_EMIT message(
            config ? config->errorMessage().value_or(QStringLiteral("Couldn't remove widget"))
                   : QStringLiteral("Couldn't remove widget"));
        redrawFromEngine();
        co_return;
    }
    if (WidgetOrchestrator* engine = m_services.engine ? m_services.engine() : nullptr) {
        auto dismissCall =
            unowned([engine, id]() mutable { return engine->dismissWidget(std::move(id)); });
        (void)co_await std::move(dismissCall);
    }
}

QCoro::Task<void> DashboardController::hideShape(QString shapeId)
{
    QPointer<DashboardConfigViewModel> config = m_services.config;
    bool hidden = false;
    if (config) {
        auto savedCall =
            unowned([config, shapeId]() mutable { return config->hide(std::move(shapeId)); });
        auto saved = co_await std::move(savedCall);
        if (saved.dropped()) {
            co_return;
        }
        hidden = saved.succeeded() && saved.value();
    }
    if (hidden) {
        co_return;
    }
    const std::optional<QString> error = config ? config->errorMessage() : std::nullopt;
    Q_EMIT message(error && !error->isEmpty() ? *error : QStringLiteral("Couldn't remove widget"));
    co_await refresh();
}

std::optional<QString> DashboardController::tap(const HomeWidget& card)
{
    std::optional<QString> route = drillRouteFor(card);
    if (!route) {
        route = card.actionRoute();
    }
    if (route && route->isEmpty()) {
        route.reset();
    }
    if (m_surface == Surface::narrowHome) {
        consolePrint(lcDash(), QStringLiteral("[ChatHomePage] Widget tapped: ") + card.id() +
                                   QStringLiteral(" route=") +
                                   route.value_or(QStringLiteral("none")));
    }
    if (WidgetOrchestrator* engine = m_services.engine ? m_services.engine() : nullptr) {
        engine->handleWidgetTap(card.id());
    }
    return route;
}

QCoro::Task<void> DashboardController::resync(QString shapeId, QString cardId)
{
    m_refreshingIds.insert(cardId);
    Q_EMIT cardsChanged({.cause = DashboardCardChanges::Cause::edit, .updated = {cardId}});
    Q_EMIT changed();
    if (!shapeId.isEmpty()) {
        const std::shared_ptr<const DashboardCardApi> api = m_services.cardApi;
        auto postedCall =
            m_scope.run([api, shapeId]() mutable { return api->resync(std::move(shapeId)); });
        auto posted = co_await std::move(postedCall);
        if (posted.dropped()) {
            co_return;
        }
        if (posted.failed()) {
            const QString tail = shapeId + QStringLiteral(": ") + describe(posted.error());
            log(QStringLiteral("[V2Dashboard] widget resync failed shapeId=") + tail,
                QStringLiteral("[MobileHome] widget resync failed shapeId=") + tail);
        }
    }
    if (WidgetOrchestrator* engine = m_services.engine ? m_services.engine() : nullptr) {
        auto refreshedCall = unowned(
            [engine, cardId]() mutable { return engine->refreshModule(std::move(cardId)); });
        auto refreshed = co_await std::move(refreshedCall);
        if (refreshed.dropped()) {
            co_return;
        }
    }
    m_refreshingIds.remove(cardId);
    Q_EMIT cardsChanged({.cause = DashboardCardChanges::Cause::edit, .updated = {cardId}});
    Q_EMIT changed();
}

QCoro::Task<void> DashboardController::resyncCard(HomeWidget card)
{
    if (!m_services.engine || !m_services.engine()) {
        throw std::logic_error(kNotRegistered);
    }
    co_await resync(shapeIdFor(card).value_or(QString()), card.id());
}

QCoro::Task<void> DashboardController::resetLayout()
{
    QPointer<DashboardConfigViewModel> config = m_services.config;
    if (!config) {
        co_return;
    }
    auto resetCall = unowned([config] { return config->resetToSeed(); });
    auto reset = co_await std::move(resetCall);
    if (reset.dropped()) {
        co_return;
    }
    if (!reset.succeeded() || !reset.value()) {
        const std::optional<QString> message = config ? config->errorMessage() : std::nullopt;
        Q_EMIT this->message(
            message && !message->isEmpty() ? *message : QStringLiteral("Couldn't reset dashboard"));
        co_return;
    }
    if (WidgetOrchestrator* engine = m_services.engine ? m_services.engine() : nullptr) {
        engine->clearModuleDataInMemory();
    }
    co_await refresh();
}

// ---- Audio -------------------------------------------------------------------------------------

void DashboardController::releasePlayer()
{
    if (m_player) {
        m_player->disconnect(this);
        m_player->pause();
        m_player.reset();
    }
}

void DashboardController::readPlayer()
{
    if (!m_player) {
        return;
    }
    m_audioPosition = m_player->positionMs();
    if (m_player->durationMs() > 0) {
        m_audioDuration = m_player->durationMs();
    }
    m_audioPlaying = m_player->isPlaying();
    Q_EMIT audioChanged();
}

QCoro::Task<void> DashboardController::toggleAudio(HomeWidgetPreviewItem item)
{
    if (!playable(item)) {
        co_return;
    }
    if (m_playingItemId == item.id()) {
        if (m_player) {
            if (m_player->isPlaying()) {
                m_player->pause();
            } else {
                m_player->play();
            }
        }
        co_return;
    }
    const quint64 ticket = ++m_audioTicket;
    releasePlayer();
    m_playingItemId = item.id();
    m_audioLoading = true;
    m_audioPosition = 0;
    m_audioDuration = 0;
    m_audioPlaying = false;
    Q_EMIT audioChanged();
    const std::shared_ptr<const DashboardCardApi> api = m_services.cardApi;
    auto answerCall =
        m_scope.run([api, id = item.id()]() mutable { return api->digestAudioUrl(std::move(id)); });
    auto answer = co_await std::move(answerCall);
    if (answer.dropped()) {
        co_return;
    }
    std::optional<QString> failure;
    if (answer.failed()) {
        failure = describe(answer.error());
    } else if (m_audioTicket != ticket) {
        // Another row was started meanwhile.
        co_return;
    } else if (answer.value().isEmpty()) {
        failure = QStringLiteral("No audioUrl in response");
    } else {
        // The player fetches the address itself: only web addresses, never a file or a device.
        const std::optional<QString> url = ExternalLinkPolicy::webAddress(answer.value());
        if (!url) {
            failure = QStringLiteral("audioUrl is not an http(s) address");
        } else if (!(m_player = m_services.createPlayer(*url))) {
            failure = QStringLiteral("no audio player available");
        }
    }
    if (failure) {
        consolePrint(lcDash(),
                     QStringLiteral("[V2Dashboard] Digest audio fetch failed: ") + *failure);
        if (m_audioTicket == ticket) {
            releasePlayer();
            m_audioLoading = false;
            m_playingItemId.reset();
            Q_EMIT audioChanged();
        }
        co_return;
    }
    connect(m_player.get(), &MediaPreviewPlayer::stateChanged, this,
            &DashboardController::readPlayer);
    connect(m_player.get(), &MediaPreviewPlayer::finished, this, [this] {
        m_playingItemId.reset();
        m_audioPosition = 0;
        m_audioPlaying = false;
        Q_EMIT audioChanged();
    });
    connect(m_player.get(), &MediaPreviewPlayer::failed, this, [this](const QString& error) {
        consolePrint(lcDash(),
                     QStringLiteral("[V2Dashboard] Digest audio playback failed: ") + error);
        m_playingItemId.reset();
        m_audioLoading = false;
        m_audioPlaying = false;
        Q_EMIT audioChanged();
    });
    m_audioLoading = false;
    m_player->play();
    Q_EMIT audioChanged();
}

void DashboardController::seekAudio(qint64 positionMs)
{
    if (m_player) {
        m_player->seek(positionMs);
    }
}
