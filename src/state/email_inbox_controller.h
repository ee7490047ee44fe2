#pragma once

#include "models/email_thread.h"
#include "services/net/request_scope.h"
#include "utils/timestamp.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The e-mail inbox list: the threads of the connected mail accounts a cursor page at a time,
// narrowed by account ("GMAIL", "OUTLOOK") and by the threads wanting attention. A load started
// while another runs aborts the older one, and a reload aborts the next page under way: the last
// one started wins. The service never fails: a failed load reads as no threads. Destroying the
// controller aborts what still runs. UI thread only.
class EmailInboxController final : public QObject {
    Q_OBJECT
public:
    explicit EmailInboxController(QObject* parent = nullptr);

    [[nodiscard]] const QStringList& selectedAccounts() const { return m_accounts; }
    [[nodiscard]] bool wantsAttention() const { return m_wantsAttention; }
    [[nodiscard]] const QList<EmailThread>& threads() const { return m_threads; }
    [[nodiscard]] const std::optional<QString>& nextCursor() const { return m_cursor; }
    [[nodiscard]] qint64 hotWindowDays() const { return m_hotWindow; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoadingMore() const { return m_more.isPending(); }
    [[nodiscard]] bool hasFilters() const { return !m_accounts.isEmpty() || m_wantsAttention; }

    // One selected account gives its provider ("google_workspace", "microsoft"); none or both
    // give none.
    [[nodiscard]] std::optional<QString> providerFilter() const;
    // "needs_operator" while the attention filter is on.
    [[nodiscard]] std::optional<QString> classification() const;
    // "All accounts", the one account's name, or the count and " accounts".
    [[nodiscard]] QString accountsLabel() const;

    // "now", "5m", "3h", "6d", then whole weeks ("1w"); a future time reads "now".
    [[nodiscard]] static QString relativeTime(const Timestamp& received, const Timestamp& now);
    // "14:05" today, else "3/7 14:05".
    [[nodiscard]] static QString formatWhen(const Timestamp& received, const Timestamp& now);
    [[nodiscard]] static QString accountName(const QString& platform);

    [[nodiscard]] QCoro::Task<void> load(bool showSkeleton = false);
    // Nothing while an older page loads or without a cursor.
    [[nodiscard]] QCoro::Task<void> loadMore();
    void toggleAccount(const QString& platform);
    // Reloads only when the value changes.
    void setWantsAttention(bool on);

Q_SIGNALS:
    void changed();

private:
    QStringList m_accounts;
    bool m_wantsAttention = false;
    QList<EmailThread> m_threads;
    std::optional<QString> m_cursor;
    qint64 m_hotWindow = 30;
    bool m_loading = true;
    PendingRequest m_load;
    PendingRequest m_more;
};
