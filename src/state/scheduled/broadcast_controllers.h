#pragma once

#include "services/net/request_scope.h"
#include "services/rest/pending_actions/broadcast_activity_api.h"
#include "state/scheduled/scheduled_screen.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// One saga of the broadcast list as its card shows it.
struct BroadcastSagaCard {
    QString sagaId;
    QString title;
    QString initiator;
    QString status;
    QString createdAt;
    qint64 totalPosts = 0;
    qint64 completedPosts = 0;
    qint64 successfulPosts = 0;
    qint64 failedPosts = 0;
    qint64 pendingPosts = 0;

    [[nodiscard]] static BroadcastSagaCard fromJson(const nlohmann::ordered_json& saga);
};

// The broadcasts at "/broadcast/activity": pages of 20 appended as the list is scrolled, a status
// filter, pull to refresh. A filter change or a refresh starts again from page 1 and drops any
// page still loading, so the list ends up holding the newest request's items only.
//
// Lifetime: owned by the page. Destroying it aborts the load still running; nothing is
// announced after.
class BroadcastActivityController final : public ScheduledScreen {
public:
    struct Inputs {
        BroadcastActivityApi api = {};
    };
    // The filter values in menu order.
    [[nodiscard]] static const QStringList& filters();
    [[nodiscard]] static QString filterLabel(const QString& filter);
    // The card's "createdAt" as an age now ("1m ago"), then its date.
    [[nodiscard]] static QString ageText(const BroadcastSagaCard& card);

    explicit BroadcastActivityController(Inputs inputs, QObject* parent = nullptr);

    // With `refresh`, starts again from page 1 with the loading phase.
    QCoro::Task<void> load(bool refresh = false);
    // The next page, unless one is loading or the last is in.
    void loadMore();
    void setFilter(const QString& filter);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<BroadcastSagaCard>& sagas() const { return m_sagas; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int totalPages() const { return m_totalPages; }
    [[nodiscard]] bool hasMore() const { return m_page < m_totalPages; }
    [[nodiscard]] const QString& filter() const { return m_filter; }

private:
    BroadcastActivityApi m_api;
    PendingRequest m_load;
    QList<BroadcastSagaCard> m_sagas;
    std::optional<QString> m_error;
    QString m_filter = QStringLiteral("ALL");
    int m_page = 1;
    int m_totalPages = 1;
    bool m_loading = true;
    bool m_loadingMore = false;
};

// One media tile of a post: a picture to fetch, or a placeholder for another kind.
struct BroadcastMedia {
    QString url;
    bool image = true;
};

// One post of a saga as its card shows it.
struct BroadcastPost {
    int number = 0;
    QString platform;
    QString action;
    QString user;
    QString status;
    QString text;
    QList<BroadcastMedia> media;
    QString postUrl;
    QString error;

    [[nodiscard]] static BroadcastPost fromJson(const nlohmann::ordered_json& post, int number);
};

// One saga at "/broadcast/saga/:sagaId": its header, its posts and the way to its conversation.
//
// Lifetime: owned by the page. Destroying it aborts the load still running; nothing is
// announced after.
class BroadcastSagaController final : public ScheduledScreen {
public:
    struct Inputs {
        BroadcastActivityApi api = {};
        QString sagaId;
        // The route's "conversationId" query, when it has one (even empty).
        std::optional<QString> conversationId = std::nullopt;
        // Hands an outside address to the system; only http(s) addresses reach it.
        std::function<void(const QUrl& url)> openExternal = {};
    };
    explicit BroadcastSagaController(Inputs inputs, QObject* parent = nullptr);

    QCoro::Task<void> load();

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<nlohmann::ordered_json>& saga() const { return m_saga; }
    [[nodiscard]] const QString& sagaId() const { return m_sagaId; }

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString initiator() const;
    [[nodiscard]] QString status() const;
    // "5/3/2025 14:07", empty without a time.
    [[nodiscard]] QString createdText() const;
    [[nodiscard]] QString completedText() const;
    // The route's conversation id when it gave one, else the saga's; none when empty.
    [[nodiscard]] std::optional<QString> conversationId() const;
    // "/conversation/<id>?from=broadcast", none without a conversation.
    [[nodiscard]] std::optional<QString> conversationLocation() const;
    // The post objects in order, numbered from 1.
    [[nodiscard]] QList<BroadcastPost> posts() const;
    // Opens a post's live address when it is http(s); anything else is dropped with a log line.
    void openLivePost(const QString& url) const;
    // What the chat is shown of the saga: "id" then "status", "title", "message", "platform" and
    // "actionsCount" when present; none while no saga is loaded.
    [[nodiscard]] std::optional<nlohmann::ordered_json> serialize() const;

private:
    [[nodiscard]] QString sagaText(const char* key) const;

    BroadcastActivityApi m_api;
    QString m_sagaId;
    std::optional<QString> m_routeConversationId;
    std::function<void(const QUrl& url)> m_openExternal;
    PendingRequest m_load;
    std::optional<nlohmann::ordered_json> m_saga;
    std::optional<QString> m_error;
    bool m_loading = true;
};
