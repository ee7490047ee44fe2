#include "state/pending_queue_controller.h"

#include "models/pending_action_rows.h"
#include "services/rest/pending_actions/pending_queue_api.h"
#include "services/stores/file_logger.h"
#include "utils/async_errors.h"
#include "utils/settled.h"

#include <QPointer>

QString PendingQueueScope::key() const
{
    return actionTypes.join(QLatin1Char(',')) + QLatin1Char('|') +
           excludedActionTypes.join(QLatin1Char(',')) + QLatin1Char('|') + status;
}

PendingQueueController::PendingQueueController(PendingQueueScope scope, QObject* parent)
    : QObject(parent)
    , m_scope(std::move(scope))
{
}

PendingQueueController::~PendingQueueController() = default;

void PendingQueueController::setSearchQuery(const QString& query)
{
    if (query == m_searchQuery) {
        return;
    }
    m_searchQuery = query;
    Q_EMIT changed();
}

QList<PendingQueueController::Json> PendingQueueController::visible() const
{
    return PendingActionRows::searchFiltered(m_items, m_searchQuery);
}

QCoro::Task<void> PendingQueueController::fetch(bool refresh)
{
    QPointer<PendingQueueController> self(this);
    // Read before the await: the controller may be gone when the reply arrives.
    const QString scopeKey = m_scope.key();
    const quint64 request = ++m_requestCounter;
    if (refresh) {
        m_latestRefresh = request;
        m_page = 1;
        m_loading = true;
        m_error.reset();
        Q_EMIT changed();
    }
    const int page = m_page;
    PendingQueueApi::ListQuery query;
    query.status = m_scope.status;
    query.page = page;
    query.limit = kPageSize;
    query.actionTypes = m_scope.actionTypes;
    query.excludedActionTypes = m_scope.excludedActionTypes;
    auto listing =
        settle([query]() mutable -> QCoro::Task<std::optional<PendingQueueApi::ListPage>> {
            const Json body = co_await PendingQueueApi::list(std::move(query));
            co_return PendingQueueApi::pageOf(body);
        });
    Settled<std::optional<PendingQueueApi::ListPage>> listed = co_await std::move(listing);
    if (listed.failure) {
        FileLogger::log(QStringLiteral("[PENDING_QUEUE] Fetch failed (") + scopeKey +
                        QStringLiteral("): ") + AsyncErrors::describe(listed.failure));
    }
    std::optional<PendingQueueApi::ListPage> result =
        listed.value ? std::move(*listed.value) : std::nullopt;
    if (!self || request < m_latestRefresh) {
        co_return;
    }
    if (!result) {
        handleFailure();
        co_return;
    }
    if (page == 1) {
        m_items = std::move(result->items);
    } else {
        m_items.append(result->items);
    }
    m_totalPages = result->totalPages;
    m_loading = false;
    m_loadingMore = false;
    Q_EMIT changed();
}

void PendingQueueController::handleFailure()
{
    if (m_page > 1) {
        // The failed page is asked for again by the next load-more.
        --m_page;
        m_loadingMore = false;
        Q_EMIT changed();
        Q_EMIT loadMoreFailed();
        return;
    }
    m_error = QStringLiteral("I couldn't load this.");
    m_loading = false;
    m_loadingMore = false;
    Q_EMIT changed();
}

void PendingQueueController::loadMore()
{
    if (m_loadingMore || m_loading || m_page >= m_totalPages) {
        return;
    }
    m_loadingMore = true;
    ++m_page;
    Q_EMIT changed();
    AsyncErrors::detach(fetch(false));
}

void PendingQueueController::removeItem(const QString& id)
{
    const qsizetype before = m_items.size();
    m_items.removeIf([&](const Json& item) { return PendingActionRows::idOf(item) == id; });
    if (m_items.size() != before) {
        Q_EMIT changed();
    }
}
