#pragma once

#include "models/home_widget.h"
#include "services/rest/dashboard/dashboard_service.h"
#include "services/stores/widget_cache_service.h"
#include "services/streams/dashboard_sse_client.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DashboardModuleStream;
class QTimer;
class WidgetProvider;

// The named flags of WidgetOrchestrator::getAllWidgets.
struct GetAllWidgetsOptions {
    bool forceRefresh = false;
    bool fullRefresh = false;
    bool skipBackgroundFetch = false;
};

// The cards one collection made of one module's provider, in the provider's order (none when
// it offered none).
struct ModuleCards {
    QString moduleId;
    QList<HomeWidget> cards;
};

// What the orchestrator hands its card subscribers after a change, at most once per frame: the
// cards of the modules whose data changed since the last update, collected anew (dismissed cards
// left out as in getAllWidgets), or of every provider when the data was emptied or replaced as a
// whole; and its fetch state at that moment. An update may carry no module at all (the fetch
// state alone changed).
struct DashboardCardsUpdate {
    // Every provider was collected: `modules` replaces whatever the subscriber holds.
    bool whole = false;
    // In provider order.
    QList<ModuleCards> modules;
    bool streaming = false;
    std::optional<QString> lastFetchError;
    // Why a whole collection failed (initialising or reading the cache); `modules` is then empty
    // and means nothing.
    std::optional<QString> failure;
};

// The engine behind the home dashboard, one per run. Holds the data of every dashboard module in
// memory, fills it from the card cache on disk, from the dashboard's event stream (one at a time)
// and from single-module refreshes, watches the freshness beacon while a home page asks it to,
// and turns the module data into cards by handing each registered provider its module's data.
// Records dismissed cards with the module hash they had, follows the subject scope, and tells
// its listeners of changes at most once per frame; card subscribers (connected to cardsChanged)
// are handed the changed modules' cards with that notification, so that they never collect
// again. Background work never throws: failures are logged, and the last stream failure of the
// current generation stays in lastFetchError(). Its own requests never carry a caller's cancel
// token. Created by AppModules in the deferred start; UI thread only.
class WidgetOrchestrator final : public QObject {
    Q_OBJECT
public:
    static constexpr int kFreshnessIntervalMs = 75000;
    // How long a notification waits: one frame at 60 Hz, so that a burst of modules reaches
    // the listeners once.
    static constexpr int kFrameMs = 16;
    // A beacon with this many dirty modules, or with "*", is answered with one stream.
    static constexpr int kDirtyModulesForOneStream = 7;

    // Without a cache, one on disk.
    explicit WidgetOrchestrator(std::unique_ptr<WidgetCacheService> cache = nullptr,
                                QObject* parent = nullptr);
    ~WidgetOrchestrator() override;

    // Whose dashboard the cached modules belong to (the signed-in user and the workspace they
    // act in); the scope is added to it. The app installs it at start-up; without one, the
    // workspace alone.
    static void setCacheOwnerSource(std::function<QString()> source);

    // Opens the card cache and reads the dismissed cards; later calls do nothing until a team
    // switch resets it. Errors of the cache reach the caller. getAllWidgets() calls it first.
    QCoro::Task<void> initialize();

    // Ignores a provider whose module id is already registered. Keeps the list ordered by
    // priority, highest first; equal priorities keep their registration order.
    void registerProvider(std::shared_ptr<WidgetProvider> provider);
    [[nodiscard]] const std::vector<std::shared_ptr<WidgetProvider>>& providers() const
    {
        return m_providers;
    }
    [[nodiscard]] QSet<QString> registeredProviderModuleIds() const;

    // The module's data (an object) held in memory, or null.
    [[nodiscard]] std::shared_ptr<const nlohmann::ordered_json>
    getModuleData(const QString& moduleId) const;
    // The shape id of the module's last stream or refresh update, else the data's "shapeId"
    // when it is a text, else nothing.
    [[nodiscard]] std::optional<QString> getShapeIdForModule(const QString& moduleId) const;

    // Initialises when needed, fills empty memory from the cache, and answers the providers'
    // cards of what memory holds (dismissed cards of an unchanged module left out). Unless
    // skipBackgroundFetch, then starts a background fetch, not awaited ("full=true" with
    // fullRefresh or forceRefresh). Errors of initialising and of reading the cache reach the
    // caller.
    QCoro::Task<QList<HomeWidget>> getAllWidgets(GetAllWidgetsOptions options = {});
    // getAllWidgets with the cards kept by the module whose provider made them, in provider order.
    QCoro::Task<QList<ModuleCards>> getAllWidgetsByModule(GetAllWidgetsOptions options = {});

    // Reads one module again and stores it. Dropped when the scope or workspace changed
    // meanwhile. Never throws.
    QCoro::Task<void> refreshModule(QString moduleId);
    // Records the dismissal with the owning module's current hash and tells its provider.
    QCoro::Task<void> dismissWidget(QString cardId);
    // Tells the owning provider (the first, by priority, whose module id begins the card id).
    QCoro::Task<void> handleWidgetTap(QString cardId);
    [[nodiscard]] int dismissedCount() const { return static_cast<int>(m_dismissed.size()); }

    // One callback per owner, called in order of registration; adding again for an owner
    // replaces its callback. A listener's exception is logged and the others still run.
    void addUpdateListener(const QObject* owner, std::function<void()> callback);
    void removeUpdateListener(const QObject* owner);
    [[nodiscard]] bool hasUpdateListener(const QObject* owner) const;

    // The providers' cards of `moduleIds` (unknown ids are skipped), in provider order, from what
    // memory holds: the collection of getAllWidgets for those providers only.
    QCoro::Task<QList<ModuleCards>> collectModules(QSet<QString> moduleIds);

    // The subject the cards are shown for; none is every subject.
    [[nodiscard]] const std::optional<QString>& scope() const { return m_scope; }
    // A new scope raises the generation, cancels an open stream at once, empties memory,
    // notifies, and fetches the new scope in full (after the cancelled stream has ended).
    void setScope(std::optional<QString> subjectId);
    [[nodiscard]] int generation() const { return m_generation; }

    // Counted, so that several pages can watch: the 75-second freshness check runs while the
    // count is above 0, and every return of the application to the foreground checks at once.
    void startFreshnessWatch();
    void stopFreshnessWatch();
    [[nodiscard]] int freshnessWatchCount() const { return m_freshnessWatchers; }
    [[nodiscard]] bool isFreshnessTimerActive() const;
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    // One freshness check (one at a time; a check asked for while one runs does nothing).
    QCoro::Task<void> checkFreshness();

    // Forgets the workspace being left: raises the generation (cancelling an open stream),
    // empties memory, the baseline and the dismissals in memory, clears the scope without
    // announcing it, and empties the module cache on disk. Providers, listeners and the watch
    // stay; the next collection initialises again.
    QCoro::Task<void> resetForTeamSwitch();
    // As resetForTeamSwitch, and both boxes are emptied (the session ended).
    QCoro::Task<void> resetForSignOut();
    // Empties the module data in memory only; nobody is notified.
    void clearModuleDataInMemory();

    // A background stream is open and has not finished.
    [[nodiscard]] bool isStreaming() const { return m_isStreaming; }
    // Why the last background fetch of this generation failed; cleared by one that completes.
    [[nodiscard]] const std::optional<QString>& lastFetchError() const { return m_lastFetchError; }

    [[nodiscard]] WidgetCacheService& cache() { return *m_cache; }

Q_SIGNALS:
    void scopeChanged();
    // The cards of the changed modules; see DashboardCardsUpdate. Collected only while a
    // subscriber is connected; emitted from the event loop, never inside a caller's call.
    void cardsChanged(const DashboardCardsUpdate& update);

private:
    struct Listener {
        const QObject* owner;
        std::function<void()> callback;
    };

    QCoro::Task<void> fetchInBackground(bool fullRefresh);
    QCoro::Task<void> runFreshnessCheck();
    // Initialises when needed, fills empty memory from the cache and collects every provider.
    QCoro::Task<QList<ModuleCards>> loadAndCollect();
    QCoro::Task<QList<ModuleCards>> collect(std::vector<std::shared_ptr<WidgetProvider>> providers);
    void notifyListeners();
    void runListeners();
    QCoro::Task<void> pushCards();
    void markChanged(const QString& moduleId);
    void applyUpdate(const DashboardModuleUpdate& update);
    void raiseGeneration();
    void syncCacheOwner();
    [[nodiscard]] std::shared_ptr<WidgetProvider> ownerOf(const QString& cardId) const;

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<std::shared_ptr<WidgetProvider>> m_providers;
    DashboardSseClient m_sseClient;
    DashboardService m_dashboardService;
    std::unique_ptr<WidgetCacheService> m_cache;
    bool m_initialized = false;
    bool m_isStreaming = false;
    int m_generation = 0;
    std::optional<QString> m_lastFetchError;
    std::optional<QString> m_scope;
    QHash<QString, std::shared_ptr<const nlohmann::ordered_json>> m_moduleData;
    QHash<QString, QString> m_shapeIds;
    QHash<QString, QString> m_dismissed;
    QList<Listener> m_listeners;
    QTimer* m_notifyTimer = nullptr;
    QSet<QString> m_freshModules;
    QTimer* m_freshnessTimer = nullptr;
    int m_freshnessWatchers = 0;
    bool m_freshnessBusy = false;
    bool m_baselinePrimed = false;
    FreshnessBeacon m_freshnessBaseline;
    bool m_fetchInFlight = false;
    int m_inFlightGeneration = 0;
    // The stream of the fetch in flight, to cancel it when the generation moves on.
    DashboardModuleStream* m_activeStream = nullptr;
    // A fetch asked for while an overtaken one was still ending.
    bool m_fetchQueued = false;
    bool m_queuedFullRefresh = false;
    QMetaObject::Connection m_lifecycle;
    // What changed since the last card update: these modules, or everything.
    QSet<QString> m_changedModules;
    bool m_changedWhole = false;
    // A card update is being collected; another notification meanwhile runs one more after it.
    bool m_pushing = false;
    bool m_pushAgain = false;
};
