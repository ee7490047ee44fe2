#pragma once

#include "models/home_widget.h"
#include "models/home_widget_preview_item.h"
#include "models/widget_tile_size.h"
#include "state/dashboard/widget_permission_filter.h"
#include "services/net/request_scope.h"
#include "state/dashboard_view_mode.h"
#include "state/dashboard_widget_ordering.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DashboardCardApi;
struct HomeCardRequests;
class DashboardConfigViewModel;
class MediaPreviewPlayer;
class ScopeContextViewModel;
class WidgetOrchestrator;
struct DashboardCardsUpdate;
struct GetAllWidgetsOptions;
struct ModuleCards;

// What changed in the cards a DashboardController lists, so that a view touches only that: the
// tiles of `updated` get their card anew, and only a structural change (a card in, out or moved)
// places the tiles again. `reset` (a load, a refresh, a new configuration) redraws every card.
struct DashboardCardChanges {
    enum class Cause {
        // The first load or a manual refresh answered (or failed).
        load,
        // The engine handed over the cards of changed modules.
        update,
        // The user moved, dismissed or edited a card.
        edit,
        // The dashboard configuration changed.
        configuration,
    };

    Cause cause = Cause::update;
    bool reset = false;
    // Cards listed before and after whose content changed.
    QSet<QString> updated;
    QStringList inserted;
    QStringList removed;
    // The cards listed before and after are in another order.
    bool moved = false;

    [[nodiscard]] bool structural() const
    {
        return reset || moved || !inserted.isEmpty() || !removed.isEmpty();
    }
    [[nodiscard]] bool isEmpty() const { return !structural() && updated.isEmpty(); }
};

// The home dashboard's screen: the cards of the app-wide WidgetOrchestrator, filtered by the
// permissions of the home context and ordered by the dashboard configuration, with a phase
// (loading from the cache, streaming, ready, failed), the failure reporting of a broken
// background fetch, and every action on one card (move, resize, pin, dismiss, open, resync, the
// audio of a digest row). Both homes show it: the desktop dashboard and the narrow home's
// carousel, whose loads, log lines and a few rules differ (see Surface).
//
// The engine hands it the cards of the modules that changed (WidgetOrchestrator::cardsChanged);
// it merges them into what it holds and tells its view what changed (cardsChanged). A view never
// asks the engine for cards.
//
// Lifetime: owned by its page. Destroying it aborts its own requests (a card's resync, a digest's
// audio address), and every step that waited on something else (the engine, the configuration,
// a failure report, which go on) is dropped: nothing runs into a closed page. UI thread only.
class DashboardController final : public QObject {
    Q_OBJECT
public:
    enum class Surface {
        // "/dashboard": loads show a message when they fail, a manual refresh is a full one, the
        // refresh button's busy flag follows every load.
        dashboard,
        // The narrow home: a failed first load is reported, pull-to-refresh asks for a full
        // recomputation, a dismissed card fades for kDismissDelayMs first.
        narrowHome,
    };
    enum class Phase { loadingFromCache, streaming, ready, failed };

    struct Services {
        // The engine once it is registered (waiting up to the locator's limit, then throwing
        // WidgetOrchestratorUnavailable); and the one registered now, or null.
        std::function<QCoro::Task<WidgetOrchestrator*>()> waitForEngine;
        std::function<WidgetOrchestrator*()> engine;
        QPointer<DashboardConfigViewModel> config;
        // The narrow home restores the stored scope when it starts.
        QPointer<ScopeContextViewModel> scope;
        // Default: a DashboardCardApi of its own.
        std::shared_ptr<const DashboardCardApi> cardApi;
        // What the cards themselves ask for (their action queues, reviews, reports); default:
        // HomeCardRequests::overServices().
        std::shared_ptr<const HomeCardRequests> cardRequests;
        // The player of one audio address (default: the app's audio player).
        std::function<std::unique_ptr<MediaPreviewPlayer>(const QString& url)> createPlayer;
    };

    static constexpr int kDismissDelayMs = 300;

    DashboardController(Surface surface, Services services, QObject* parent = nullptr);
    ~DashboardController() override;

    // What the home context grants (null: every card shows); read by every later load and update.
    void setPermissionCheck(WidgetPermissionFilter::PermissionCheck check);

    // The first load, the subscription to the engine, its freshness watch and the configuration's
    // load (and, on the narrow home, the stored scope). Called once, after the view's first frame.
    void start();

    // State.
    [[nodiscard]] Surface surface() const { return m_surface; }
    [[nodiscard]] Phase phase() const;
    // In render order, permission-filtered; may hold cards that do not render (visibleCards).
    [[nodiscard]] const QList<HomeWidget>& cards() const { return m_cards; }
    [[nodiscard]] const HomeWidget* card(const QString& id) const;
    [[nodiscard]] QList<HomeWidget> visibleCards() const;
    [[nodiscard]] bool hasVisibleCards() const;
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool isStreaming() const { return m_streaming; }
    // The text shown instead of the cards.
    [[nodiscard]] const std::optional<QString>& failure() const { return m_failure; }
    [[nodiscard]] bool isReporting() const { return m_reporting; }
    [[nodiscard]] const QSet<QString>& refreshingIds() const { return m_refreshingIds; }
    [[nodiscard]] const QSet<QString>& dismissingIds() const { return m_dismissingIds; }
    [[nodiscard]] DashboardViewMode viewMode() const { return m_viewMode; }
    [[nodiscard]] DashboardConfigViewModel* config() const;
    // Handed to the cards the view draws.
    [[nodiscard]] const std::shared_ptr<const HomeCardRequests>& cardRequests() const
    {
        return m_services.cardRequests;
    }
    // How many cards the engine holds as dismissed (0 without an engine).
    [[nodiscard]] int dismissedCount() const;

    // The audio of a digest row.
    [[nodiscard]] const std::optional<QString>& playingItemId() const { return m_playingItemId; }
    [[nodiscard]] qint64 audioPositionMs() const { return m_audioPosition; }
    [[nodiscard]] qint64 audioDurationMs() const { return m_audioDuration; }
    [[nodiscard]] bool isAudioLoading() const { return m_audioLoading; }
    [[nodiscard]] bool isAudioPlaying() const { return m_audioPlaying; }
    [[nodiscard]] MediaPreviewPlayer* player() const { return m_player.get(); }

    // The rules of one card under the configuration.
    [[nodiscard]] ModuleShapeLookup moduleShapes() const;
    [[nodiscard]] std::optional<QString> shapeIdFor(const HomeWidget& card) const;
    [[nodiscard]] WidgetTileSize sizeFor(const HomeWidget& card) const;
    [[nodiscard]] bool isSticky(const HomeWidget& card) const;
    // Shape id and title of each listed card with a shape, first of a shape only (the reorder
    // sheet's rows).
    [[nodiscard]] QList<std::pair<QString, QString>> reorderTitles() const;

    // What the user asks for.
    // The dashboard's manual refresh (a full fetch), or the narrow home's pull-to-refresh.
    QCoro::Task<void> refresh();
    void setViewMode(DashboardViewMode mode);
    // The card at `from` lands just before the card at `to`, within its area only; the order is
    // saved. dropCard finds both by id.
    QCoro::Task<void> moveCard(int from, int to);
    QCoro::Task<void> dropCard(QString draggedId, QString targetId);
    // One place towards the start (-1) or the end (+1) among the visible cards of its area.
    void moveByStep(const QString& cardId, int step);
    QCoro::Task<void> setSize(QString shapeId, WidgetTileSize size);
    QCoro::Task<void> toggleSticky(QString shapeId);
    // Until its module changes (persistent false) or for good through the configuration.
    QCoro::Task<void> dismiss(HomeWidget card, bool persistent);
    // Tells the engine; the location the card opens (drill-down, else its action route), if any.
    std::optional<QString> tap(const HomeWidget& card);
    // The dashboard's resync: the shape's resync request (when there is a shape), then the
    // module's refresh.
    QCoro::Task<void> resync(QString shapeId, QString cardId);
    // The narrow home's: the same for the card's own shape; rethrows a failure of the engine.
    QCoro::Task<void> resyncCard(HomeWidget card);
    QCoro::Task<void> toggleAudio(HomeWidgetPreviewItem item);
    void seekAudio(qint64 positionMs);
    // The confirmed reset to the default layout: the configuration's reset, then the engine's
    // memory emptied and a manual refresh; a refusal is told through message().
    QCoro::Task<void> resetLayout();

Q_SIGNALS:
    void cardsChanged(const DashboardCardChanges& changes);
    // Anything else shown changed: phase, failure, the busy sets.
    void changed();
    // The audio of a digest row: what is loaded, its position, playing or not.
    void audioChanged();
    void streamingChanged(bool streaming);
    void viewModeChanged(DashboardViewMode mode);
    // A short message for the user (a refused edit).
    void message(const QString& text);

private:
    enum class LoadKind { first, manual };

    QCoro::Task<void> load(LoadKind kind);
    // Waits for the engine, follows it and collects all its cards; `since` is the handover the
    // collection started after (see adoptWhole).
    QCoro::Task<RequestOutcome<QList<ModuleCards>>> collectWhole(GetAllWidgetsOptions options,
                                                                 quint64& since);
    QCoro::Task<void> loadFirst();
    QCoro::Task<void> refreshDashboard();
    QCoro::Task<void> pullToRefresh();
    QCoro::Task<void> subscribe();
    QCoro::Task<void> startFreshnessWatch();
    QCoro::Task<WidgetOrchestrator*> waitForEngine();
    void attach(WidgetOrchestrator* engine);
    void onEngineCards(const DashboardCardsUpdate& update);
    // The cards again from what was last handed over, as after an update without new cards.
    void redrawFromEngine();
    QCoro::Task<void> afterUpdate(std::optional<QString> lastError, bool streaming);
    QCoro::Task<void> handleFetchFailure(QString error, bool fromEngine);
    QCoro::Task<void> reportAndShow(QString error, bool fromEngine);
    [[nodiscard]] bool engineRecovered() const;
    QCoro::Task<void> promoteQueuedCopy();
    QCoro::Task<void> hideShape(QString shapeId);
    void onConfigChanged();

    // Replaces every module's cards by `modules` (those handed over after `since` stay).
    void adoptWhole(const QList<ModuleCards>& modules, quint64 since);
    // Re-derives the list from the held modules; `collected` are the card ids just made anew.
    [[nodiscard]] DashboardCardChanges recompute(const QSet<QString>& collected,
                                                 DashboardCardChanges::Cause cause, bool reset);
    [[nodiscard]] int heldCardCount() const;
    void setCards(QList<HomeWidget> cards, DashboardCardChanges changes);
    void setStreaming(bool streaming);
    void setFailure(std::optional<QString> failure);
    void log(const QString& dashboardLine, const QString& narrowLine) const;

    void releasePlayer();
    void readPlayer();

    // Runs `call` under the scope without lending it the scope's cancel token: what it starts
    // belongs to someone else (the engine, the configuration, a failure report) and goes on, but
    // this controller is told it was dropped once it is gone.
    //
    // Its task (and RequestScope::run's) is made in a statement of its own and then awaited: a
    // lambda with captures that is a temporary of the awaiting full-expression is destroyed twice
    // by GCC 12, and a text it captured is freed under the request that still reads it.
    template <typename Fn> [[nodiscard]] auto unowned(Fn call)
    {
        return m_scope.run([call = std::move(call)]() mutable {
            const HttpCancelToken::Ambient detached(nullptr);
            return call();
        });
    }

    Surface m_surface;
    Services m_services;
    QPointer<WidgetOrchestrator> m_engine;
    WidgetPermissionFilter::PermissionCheck m_permissions;

    // The cards last handed over, by module, and when each module was (see adoptWhole).
    QHash<QString, QList<HomeWidget>> m_byModule;
    QHash<QString, quint64> m_handedAt;
    quint64 m_handovers = 0;

    QList<HomeWidget> m_cards;
    bool m_loaded = false;
    bool m_streaming = false;
    std::optional<QString> m_failure;
    bool m_reporting = false;
    bool m_freshnessStarted = false;
    QSet<QString> m_refreshingIds;
    QSet<QString> m_dismissingIds;
    DashboardViewMode m_viewMode = DashboardViewMode::briefing;

    std::unique_ptr<MediaPreviewPlayer> m_player;
    std::optional<QString> m_playingItemId;
    qint64 m_audioPosition = 0;
    qint64 m_audioDuration = 0;
    bool m_audioLoading = false;
    bool m_audioPlaying = false;
    // Which audio start is current; a late answer of an earlier one is dropped.
    quint64 m_audioTicket = 0;

    // Last, so that it is destroyed first: its callers are told they were dropped while every
    // member above still exists.
    RequestScope m_scope;
};
