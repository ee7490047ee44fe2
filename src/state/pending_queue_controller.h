#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

// What a host page wants to see in a queue of pending actions.
struct PendingQueueScope {
    // Empty: every type.
    QStringList actionTypes;
    QStringList excludedActionTypes;
    // Sent unchanged: "PENDING", or several joined by commas.
    QString status;

    // "<types>|<excluded>|<status>": the identity of a queue; a new key is a new queue.
    [[nodiscard]] QString key() const;
};

// The paged queue of pending actions of one scope: loads the service's list 50 a page, keeps
// the loaded items in the service's order, filters them by the host's search text on the
// client, loads further pages on demand and drops an item decided in the list. Each change
// emits changed(); a failed further page asks for loadMoreFailed() (the snack bar). UI thread
// only; destroying it drops every reply still out.
class PendingQueueController final : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static constexpr int kPageSize = 50;
    static constexpr const char* kLoadMoreFailed = "Couldn't load more. Pull to retry.";

    explicit PendingQueueController(PendingQueueScope scope, QObject* parent = nullptr);
    ~PendingQueueController() override;

    [[nodiscard]] const PendingQueueScope& scope() const { return m_scope; }
    [[nodiscard]] const QList<Json>& items() const { return m_items; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }
    // "I couldn't load this." after a failed first page.
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] qint64 totalPages() const { return m_totalPages; }
    [[nodiscard]] bool hasMore() const { return m_page < m_totalPages; }

    // The host's search text; changing it sends nothing.
    void setSearchQuery(const QString& query);
    [[nodiscard]] const QString& searchQuery() const { return m_searchQuery; }
    // The loaded items that match the search, in order.
    [[nodiscard]] QList<Json> visible() const;

    // Loads page 1 again (refresh) or the page set by loadMore. A reply that a later refresh
    // has superseded is dropped.
    QCoro::Task<void> fetch(bool refresh = false);
    // The next page, once at a time and only while more exist. A failed page is asked again by
    // the next call.
    void loadMore();
    // Drops the items of this id from the loaded list; nothing is sent.
    void removeItem(const QString& id);

Q_SIGNALS:
    void changed();
    void loadMoreFailed();

private:
    void handleFailure();

    PendingQueueScope m_scope;
    QString m_searchQuery;
    QList<Json> m_items;
    bool m_loading = true;
    bool m_loadingMore = false;
    std::optional<QString> m_error;
    int m_page = 1;
    qint64 m_totalPages = 1;
    // Every fetch takes the next number; a refresh remembers its own, and replies of fetches
    // started before the latest refresh are dropped.
    quint64 m_requestCounter = 0;
    quint64 m_latestRefresh = 0;
};
