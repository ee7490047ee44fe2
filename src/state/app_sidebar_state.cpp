#include "state/app_sidebar_state.h"

#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "services/app_wide/new_conversation_notifier.h"
#include "services/net/repository_conventions.h"
#include "services/rest/chat/chat_service.h"
#include "services/rest/chat/conversation_service.h"
#include "state/conversation_source_filter.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <exception>

namespace {

// 2000-01-01T00:00:00Z: any first load is due.
constexpr qint64 kLongAgoMillis = 946'684'800'000LL;
struct PageOutcome {
    std::optional<PaginatedResponse<Conversation>> page;
    std::optional<QString> error;
};

// One page with the query and filter given; a failure is logged as "[AppSidebar] <what>: <error>"
// and returned as text.
QCoro::Task<PageOutcome> fetchPage(qint64 page, std::optional<QString> search,
                                   std::optional<QString> source, QString what)
{
    const PaginationParams params{.page = page, .limit = AppSidebarState::kPageSize};
    PageOutcome outcome;
    try {
        outcome.page = co_await ConversationService::getConversations(params, search, source);
    } catch (const std::exception& error) {
        outcome.error = RepositoryConventions::errorText(error);
    }
    if (outcome.error) {
        consolePrint(lcUi(), QStringLiteral("[AppSidebar] ") + what + QStringLiteral(": ") +
                                 *outcome.error);
    }
    co_return outcome;
}

} // namespace

std::optional<QString> AppSidebarState::searchParam() const
{
    return m_searchQuery.isEmpty() ? std::nullopt : std::optional<QString>(m_searchQuery);
}

AppSidebarState::AppSidebarState(QObject* parent)
    : QObject(parent)
    , m_lastLoadMillis(kLongAgoMillis)
    , m_lifecycleMarkMillis(Clock::nowMillis())
{
}

AppSidebarState::~AppSidebarState()
{
    dispose();
}

void AppSidebarState::start()
{
    if (m_started || m_disposed) {
        return;
    }
    m_started = true;
    m_lifecycleMarkMillis = Clock::nowMillis();
    reload(false);
    startAutoRefreshTimer();
    connect(&ChatService::newConversationNotifier(), &NewConversationNotifier::changed, this,
            &AppSidebarState::onNewConversation);
}

void AppSidebarState::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    ++m_refreshGeneration;
    disconnect(&ChatService::newConversationNotifier(), nullptr, this, nullptr);
}

qint64 AppSidebarState::millisSinceLastLoad() const
{
    return Clock::nowMillis() - m_lastLoadMillis;
}

QList<Conversation> AppSidebarState::withoutDeleted(const QList<Conversation>& items) const
{
    if (m_deletedIds.isEmpty()) {
        return items;
    }
    QList<Conversation> kept;
    for (const Conversation& conversation : items) {
        if (!m_deletedIds.contains(conversation.id())) {
            kept.append(conversation);
        }
    }
    return kept;
}

void AppSidebarState::reload(bool force)
{
    AsyncErrors::detach(loadConversations(force));
}

QCoro::Task<void> AppSidebarState::loadConversations(bool force)
{
    if (m_disposed || (!force && millisSinceLastLoad() < kMinLoadSpacingMs)) {
        co_return;
    }
    m_lastLoadMillis = Clock::nowMillis();
    const quint64 serial = ++m_loadSerial;
    QPointer<AppSidebarState> self(this);
    const std::optional<QString> search = searchParam();
    const std::optional<QString> source = ConversationSourceFilter::queryValue(m_selectedSources);
    const QString what = QStringLiteral("Failed to load conversations");
    const PageOutcome outcome = co_await fetchPage(1, search, source, what);
    if (!self || m_disposed) {
        co_return;
    }
    // A newer first-page load owns the list now.
    if (serial != m_loadSerial) {
        co_return;
    }
    if (outcome.page) {
        m_conversations = withoutDeleted(outcome.page->items());
        m_currentPage = 1;
        m_hasMore = outcome.page->pagination().hasNext();
        m_loadError.reset();
    } else {
        m_loadError = outcome.error;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> AppSidebarState::loadMoreConversations()
{
    if (m_disposed || m_loadingMore || !m_hasMore) {
        co_return;
    }
    m_loadingMore = true;
    Q_EMIT changed();
    const quint64 serial = m_loadSerial;
    QPointer<AppSidebarState> self(this);
    const std::optional<QString> search = searchParam();
    const std::optional<QString> source = ConversationSourceFilter::queryValue(m_selectedSources);
    const QString what = QStringLiteral("Failed to load more conversations");
    const PageOutcome outcome = co_await fetchPage(m_currentPage + 1, search, source, what);
    if (!self || m_disposed) {
        co_return;
    }
    // A page of an older first page would mix two result sets.
    if (outcome.page && serial == m_loadSerial) {
        m_conversations.append(withoutDeleted(outcome.page->items()));
        m_hasMore = outcome.page->pagination().hasNext();
        ++m_currentPage;
    }
    m_loadingMore = false;
    Q_EMIT changed();
}

void AppSidebarState::onScroll(double offset, double maxExtent)
{
    if (m_hasMore && !m_loadingMore && offset >= kLoadMoreAt * maxExtent) {
        AsyncErrors::detach(loadMoreConversations());
    }
}

void AppSidebarState::startAutoRefreshTimer()
{
    scheduleNextTick(++m_refreshGeneration);
}

void AppSidebarState::scheduleNextTick(int generation)
{
    QTimer::singleShot(m_tickInterval, this, [this, generation] { onTick(generation); });
}

void AppSidebarState::onTick(int generation)
{
    ++m_ticksFired;
    if (m_disposed || generation != m_refreshGeneration) {
        return;
    }
    const bool foreground = !m_lifecycle || *m_lifecycle == AppLifecycle::resumed;
    if (foreground && millisSinceLastLoad() >= kMinLoadSpacingMs) {
        reload(false);
    }
    scheduleNextTick(generation);
}

void AppSidebarState::onLifecycle(AppLifecycle state)
{
    m_lifecycle = state;
    const qint64 now = Clock::nowMillis();
    switch (state) {
    case AppLifecycle::paused:
    case AppLifecycle::hidden:
        m_lifecycleMarkMillis = now;
        break;
    case AppLifecycle::resumed:
        if ((now - m_lifecycleMarkMillis) / 1000 > kResumeAfterSeconds) {
            reload(false);
        }
        m_lifecycleMarkMillis = now;
        break;
    case AppLifecycle::inactive:
        break;
    }
}

void AppSidebarState::onRouteLocation(const std::optional<QString>& location)
{
    if (!location) {
        return;
    }
    const bool changedRoute = m_lastRoute && *m_lastRoute != *location;
    m_lastRoute = location;
    if (changedRoute) {
        reload(false);
    }
}

void AppSidebarState::onNewConversation()
{
    if (!m_disposed) {
        reload(true);
    }
}

QCoro::Task<void> AppSidebarState::manualRefresh()
{
    if (m_refreshing || m_disposed) {
        co_return;
    }
    m_refreshing = true;
    Q_EMIT changed();
    QPointer<AppSidebarState> self(this);
    co_await loadConversations(true);
    if (!self || m_disposed) {
        co_return;
    }
    m_refreshing = false;
    Q_EMIT changed();
}

void AppSidebarState::restartFirstPage()
{
    m_loading = true;
    Q_EMIT changed();
    reload(true);
}

void AppSidebarState::toggleSearchShown()
{
    m_searchShown = !m_searchShown;
    Q_EMIT changed();
}

void AppSidebarState::submitSearch(const QString& text)
{
    const QString query = text.trimmed();
    if (query == m_searchQuery) {
        return;
    }
    m_searchQuery = query;
    restartFirstPage();
}

void AppSidebarState::clearSearch()
{
    m_searchShown = false;
    if (m_searchQuery.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    m_searchQuery.clear();
    restartFirstPage();
}

void AppSidebarState::toggleSourceFilter(ConversationSource source)
{
    if (!m_selectedSources.removeOne(source)) {
        m_selectedSources.append(source);
    }
    restartFirstPage();
}

void AppSidebarState::clearFilters()
{
    m_selectedSources.clear();
    restartFirstPage();
}

QCoro::Task<bool> AppSidebarState::deleteConversation(QString id)
{
    QPointer<AppSidebarState> self(this);
    const bool deleted = co_await ConversationService::deleteConversation(id);
    if (!self || m_disposed) {
        co_return false;
    }
    if (deleted) {
        m_deletedIds.insert(id);
        m_conversations.removeIf([&id](const Conversation& c) { return c.id() == id; });
        Q_EMIT changed();
        reload(false);
    }
    co_return deleted;
}

std::optional<QString> AppSidebarState::activeConversationId(const std::optional<QString>& location)
{
    if (!location) {
        return std::nullopt;
    }
    const QUrl url(*location);
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("conversationId"))) {
        return query.queryItemValue(QStringLiteral("conversationId"), QUrl::FullyDecoded);
    }
    const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    if (segments.size() == 2 && segments.first() == QStringLiteral("conversation")) {
        return QUrl::fromPercentEncoding(segments.last().toUtf8());
    }
    return std::nullopt;
}
