#pragma once

#include "models/api_enums.h"
#include "models/conversation.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <qcorotask.h>

#include <chrono>
#include <optional>

// The application's lifecycle as the conversation list reacts to it.
enum class AppLifecycle { resumed, inactive, hidden, paused };

// The conversations column's state: the list as the service returned it, paging, the search
// query and source filter in force, and when to reload. Every reload asks the conversation
// service for page 1 again; unforced reloads (start, tick, resume, route change, delete) run at
// most once per 10 seconds, forced ones (search, filter, refresh, a new conversation) always.
//
// Overlapping first-page loads are ordered: only the newest one's answer (or failure) is
// applied, and a next-page answer that arrives after a newer first page was asked for is
// dropped. A conversation deleted here never comes back through an answer that was under way.
// After dispose() (or destruction) nothing is applied any more and the tick chain ends.
// UI thread only.
class AppSidebarState final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 25;
    static constexpr qint64 kMinLoadSpacingMs = 10'000;
    // A resume reloads only after more than this many whole seconds away.
    static constexpr qint64 kResumeAfterSeconds = 30;
    static constexpr double kLoadMoreAt = 0.8;
    static constexpr std::chrono::milliseconds kTickInterval{60'000};

    explicit AppSidebarState(QObject* parent = nullptr);
    ~AppSidebarState() override;

    // The interval of the reload tick; takes effect from the next scheduled tick.
    void setTickInterval(std::chrono::milliseconds interval) { m_tickInterval = interval; }
    // The ticks that have fired so far, whether they reloaded or not (the one still scheduled
    // when dispose() ran included); tests wait on it instead of on the interval.
    [[nodiscard]] int ticksFired() const { return m_ticksFired; }

    // Sets the lifecycle mark, runs the first (unforced) load, starts the tick and listens to
    // ChatService::newConversationNotifier(). Once.
    void start();
    // Ends the tick chain, stops listening and drops every answer still under way.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    [[nodiscard]] const QList<Conversation>& conversations() const { return m_conversations; }
    // The first page is being (re)loaded for a changed query or filter (placeholders).
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] qint64 currentPage() const { return m_currentPage; }
    [[nodiscard]] bool isSearchShown() const { return m_searchShown; }
    [[nodiscard]] const QString& searchQuery() const { return m_searchQuery; }
    // In the order they were selected.
    [[nodiscard]] const QList<ConversationSource>& selectedSources() const
    {
        return m_selectedSources;
    }
    // The error text of the newest first-page load when it failed; cleared by a load that
    // succeeds.
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }
    [[nodiscard]] int refreshGeneration() const { return m_refreshGeneration; }

    // Page 1 with the query and filter in force. Unforced, it does nothing when the previous
    // load began less than 10 seconds ago.
    QCoro::Task<void> loadConversations(bool force);
    // The page after the current one, unless one is loading or the service reported no more.
    QCoro::Task<void> loadMoreConversations();
    // Loads the next page once the offset reached 80 % of the scroll extent.
    void onScroll(double offset, double maxExtent);
    void onLifecycle(AppLifecycle state);
    // The current route location, or nothing when it cannot be read. A change from a location
    // seen before runs an unforced load.
    void onRouteLocation(const std::optional<QString>& location);
    // A forced load while not disposed.
    void onNewConversation();
    // A forced load awaited under the refreshing flag; nothing while one runs.
    QCoro::Task<void> manualRefresh();

    // Shows or hides the search field; the query in force stays.
    void toggleSearchShown();
    // Makes the trimmed text the query and reloads, when it differs from the query in force.
    void submitSearch(const QString& text);
    // Hides the field; with a query in force, also drops the query and reloads.
    void clearSearch();
    void toggleSourceFilter(ConversationSource source);
    void clearFilters();

    // Deletes through the service. On success the conversation leaves the list at once and an
    // unforced load follows. True when the service confirmed the delete.
    QCoro::Task<bool> deleteConversation(QString id);

    // The conversation a route location shows: its query parameter "conversationId", else the
    // id of "/conversation/<id>". Nothing for no location.
    [[nodiscard]] static std::optional<QString>
    activeConversationId(const std::optional<QString>& location);

Q_SIGNALS:
    void changed();

private:
    void startAutoRefreshTimer();
    void scheduleNextTick(int generation);
    void onTick(int generation);
    void reload(bool force);
    void restartFirstPage();
    [[nodiscard]] QList<Conversation> withoutDeleted(const QList<Conversation>& items) const;
    [[nodiscard]] qint64 millisSinceLastLoad() const;
    [[nodiscard]] std::optional<QString> searchParam() const;

    QList<Conversation> m_conversations;
    bool m_loading = true;
    bool m_searchShown = false;
    bool m_refreshing = false;
    QList<ConversationSource> m_selectedSources;
    QString m_searchQuery;
    qint64 m_currentPage = 1;
    bool m_loadingMore = false;
    bool m_hasMore = true;
    qint64 m_lastLoadMillis;
    qint64 m_lifecycleMarkMillis;
    std::optional<AppLifecycle> m_lifecycle;
    int m_refreshGeneration = 0;
    std::optional<QString> m_lastRoute;
    std::optional<QString> m_loadError;
    // Identifies the newest first-page load.
    quint64 m_loadSerial = 0;
    QSet<QString> m_deletedIds;
    std::chrono::milliseconds m_tickInterval = kTickInterval;
    int m_ticksFired = 0;
    bool m_started = false;
    bool m_disposed = false;
};
