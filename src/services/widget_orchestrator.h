#pragma once

#include "models/home_widget.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class WidgetProvider;

// The named flags of WidgetOrchestrator::getAllWidgets.
struct GetAllWidgetsOptions {
    bool forceRefresh = false;
    bool fullRefresh = false;
    bool skipBackgroundFetch = false;
};

// The orchestrator of the home dashboard cards: holds the registered card providers, ordered by
// priority, highest first, and the module data the cards are built from. Stand-in: the module
// data lives in memory only (no disk cache), every module gives one card, and the freshness
// watch runs a background fetch on each tick; the dashboard engine replaces all three. Created
// and registered by AppModules; UI thread only.
class WidgetOrchestrator final : public QObject {
    Q_OBJECT
public:
    explicit WidgetOrchestrator(QObject* parent = nullptr);
    ~WidgetOrchestrator() override;

    // Prepares the orchestrator for use (opens the card cache, reads the dismissed cards). Runs
    // once; later calls finish at once until a team switch resets it.
    QCoro::Task<void> initialize();

    // Ignores a provider whose module id is already registered. Keeps the list ordered by
    // priority, highest first; equal priorities keep their registration order.
    void registerProvider(std::shared_ptr<WidgetProvider> provider);
    [[nodiscard]] const std::vector<std::shared_ptr<WidgetProvider>>& providers() const
    {
        return m_providers;
    }

    // The subject the cards are shown for; none is every subject.
    [[nodiscard]] const std::optional<QString>& scope() const { return m_scope; }
    // Stores and announces a new scope; the scope already held is ignored (no line, no signal).
    void setScope(std::optional<QString> subjectId);

    // Forgets what belongs to the workspace being left (the scope too, without announcing
    // it), so the next use initialises again. The providers stay registered.
    QCoro::Task<void> resetForTeamSwitch();

    static constexpr int kFreshnessIntervalMs = 75000;

    // Initialises when needed and answers the cards of the module data held (dismissed cards
    // whose module content is unchanged left out). Unless skipBackgroundFetch, also starts a
    // background fetch of "/dashboard/stream" (one at a time; "?full=true" with forceRefresh or
    // fullRefresh), which is not awaited.
    QCoro::Task<QList<HomeWidget>> getAllWidgets(GetAllWidgetsOptions options = {});

    // Update listeners are told at the start and the end of a background fetch and after each
    // module update. One callback per owner: adding again replaces it.
    void addUpdateListener(const QObject* owner, std::function<void()> callback);
    void removeUpdateListener(const QObject* owner);
    [[nodiscard]] bool hasUpdateListener(const QObject* owner) const;

    // Set while a background fetch runs.
    [[nodiscard]] bool isFetching() const { return m_fetching; }
    // Set when a background fetch fails, cleared when one completes.
    [[nodiscard]] const std::optional<QString>& lastFetchError() const { return m_lastError; }

    // A counted start and stop of the 75-second freshness timer; it runs while the count is
    // above 0.
    void startFreshnessWatch();
    void stopFreshnessWatch();
    [[nodiscard]] int freshnessWatchCount() const { return m_watchCount; }
    [[nodiscard]] bool isFreshnessTimerActive() const;

    // Reads one module again ("/dashboard/refresh/" + id, with the scope), stores the first
    // "module-update" and tells the listeners. Failures are logged, never passed on.
    QCoro::Task<void> refreshModule(QString moduleId);

    // Remembers the dismissal with the module's content hash; the card stays away until the
    // module's content changes.
    void dismissWidget(const QString& cardId);
    // Tells the card's provider that the card was tapped (a log line here).
    void handleWidgetTap(const QString& cardId);
    [[nodiscard]] int dismissedCount() const { return static_cast<int>(m_dismissed.size()); }
    // The shape id that the module data of `moduleId` carries, or none.
    [[nodiscard]] std::optional<QString> shapeIdForModule(const QString& moduleId) const;

    // Tests only: stores module data as if the stream had sent it (no listener is told).
    void setModuleDataForTesting(const QString& moduleId, const nlohmann::ordered_json& data,
                                 const QString& hash = {},
                                 const std::optional<QString>& shapeId = std::nullopt);

Q_SIGNALS:
    void scopeChanged();

private:
    struct Module {
        std::optional<QString> shapeId;
        std::shared_ptr<const nlohmann::ordered_json> data;
        QString hash;
    };

    QCoro::Task<void> runBackgroundFetch(bool full);
    // Applies the "module-update" events of a stream body (only the first with
    // `firstUpdateOnly`) and announces each "module-error" on the WidgetFailureBus. Answers why
    // the body could not be read to its end (a line past the event-stream reader's cap); the
    // events before that point are applied.
    [[nodiscard]] std::optional<QString> applyEvents(const QByteArray& body,
                                                     bool firstUpdateOnly);
    bool applyModuleUpdate(const nlohmann::ordered_json& update);
    void notifyListeners();
    [[nodiscard]] QString scopeQuery(const QString& key) const;

    std::vector<std::shared_ptr<WidgetProvider>> m_providers;
    std::optional<QString> m_scope;
    bool m_initialized = false;
    QStringList m_moduleOrder;
    QHash<QString, Module> m_modules;
    QHash<QString, QString> m_dismissed;
    QList<std::pair<const QObject*, std::function<void()>>> m_listeners;
    bool m_fetching = false;
    std::optional<QString> m_lastError;
    int m_watchCount = 0;
    QTimer* m_freshness = nullptr;
};
