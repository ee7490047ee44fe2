#pragma once

#include "models/social_update.h"
#include "services/net/request_scope.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The updates feed: pages of 30 through the content service, filtered by platforms (in the
// order chosen) and one day. A fresh load (at start, after every filter change, from Retry)
// asks for page 0 with a forced refresh and drops whatever earlier load is still on its way; a
// further page is asked for without force, one at a time, and never while a fresh load runs or
// after the end.
//
// Lifetime: owned by its page. Destroying it aborts the request still running; nothing is
// announced after. UI thread only.
class UpdatesFeedController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };

    explicit UpdatesFeedController(QObject* parent = nullptr);
    ~UpdatesFeedController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const QList<int>& selectedPlatforms() const { return m_selected; }
    [[nodiscard]] const std::optional<QDate>& day() const { return m_day; }
    [[nodiscard]] const QList<SocialUpdate>& updates() const { return m_updates; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool reachedEnd() const { return m_reachedEnd; }
    [[nodiscard]] int pageNumber() const { return m_page; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }

    // The platform menu's choice (an index of UpdateRules::platforms()), then a fresh load.
    QCoro::Task<void> choosePlatform(int index);
    // A day from the picker, or none to clear it, then a fresh load.
    QCoro::Task<void> setDay(std::optional<QDate> day);
    QCoro::Task<void> freshLoad();
    // The next page; nothing while any load runs or after the end.
    QCoro::Task<void> loadMore();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> load(bool fresh);

    QList<int> m_selected;
    std::optional<QDate> m_day;
    QList<SocialUpdate> m_updates;
    int m_page = 0;
    bool m_loading = false;
    bool m_loadingMore = false;
    bool m_reachedEnd = false;
    std::optional<QString> m_error;
    PendingRequest m_load;
};
