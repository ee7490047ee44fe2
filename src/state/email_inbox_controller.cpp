#include "state/email_inbox_controller.h"

#include "services/rest/messaging/reviews_inbox_service.h"
#include "utils/async_errors.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

EmailInboxController::EmailInboxController(QObject* parent)
    : QObject(parent)
{
}

std::optional<QString> EmailInboxController::providerFilter() const
{
    if (m_accounts.size() != 1) {
        return std::nullopt;
    }
    const QString& only = m_accounts.first();
    if (only == u"GMAIL"_s) {
        return u"google_workspace"_s;
    }
    if (only == u"OUTLOOK"_s) {
        return u"microsoft"_s;
    }
    return std::nullopt;
}

std::optional<QString> EmailInboxController::classification() const
{
    return m_wantsAttention ? std::optional<QString>(u"needs_operator"_s) : std::nullopt;
}

QString EmailInboxController::accountName(const QString& platform)
{
    if (platform == u"GMAIL"_s) {
        return u"Gmail"_s;
    }
    if (platform == u"OUTLOOK"_s) {
        return u"Outlook"_s;
    }
    return platform;
}

QString EmailInboxController::accountsLabel() const
{
    if (m_accounts.isEmpty()) {
        return u"All accounts"_s;
    }
    if (m_accounts.size() == 1) {
        return accountName(m_accounts.first());
    }
    return QString::number(m_accounts.size()) + u" accounts"_s;
}

QString EmailInboxController::relativeTime(const Timestamp& received, const Timestamp& now)
{
    const qint64 seconds = (now.toMicrosSinceEpoch() - received.toMicrosSinceEpoch()) / 1000000;
    if (seconds < 60) {
        return u"now"_s;
    }
    if (seconds < 3600) {
        return QString::number(seconds / 60) + u"m"_s;
    }
    if (seconds < 86400) {
        return QString::number(seconds / 3600) + u"h"_s;
    }
    const qint64 days = seconds / 86400;
    if (days < 7) {
        return QString::number(days) + u"d"_s;
    }
    return QString::number(days / 7) + u"w"_s;
}

QString EmailInboxController::formatWhen(const Timestamp& received, const Timestamp& now)
{
    const QDateTime local = received.toQDateTime().toLocalTime();
    const QString clock = local.time().toString(u"HH:mm"_s);
    if (local.date() == now.toQDateTime().toLocalTime().date()) {
        return clock;
    }
    return QString::number(local.date().day()) + u'/' + QString::number(local.date().month()) +
           u' ' + clock;
}

QCoro::Task<void> EmailInboxController::load(bool showSkeleton)
{
    m_more.cancel();
    if (showSkeleton) {
        m_loading = true;
        m_threads.clear();
        m_cursor.reset();
    }
    Q_EMIT changed();
    const std::optional<QString> wanted = classification();
    const std::optional<QString> provider = providerFilter();
    auto outcome = co_await m_load.run([&] { return InboxService::listThreads(wanted, provider); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        outcome.rethrow();
    }
    EmailThreadsPage& page = outcome.value();
    m_threads = std::move(page.items);
    m_cursor = page.nextCursor;
    m_hotWindow = page.hotWindowDays;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> EmailInboxController::loadMore()
{
    if (m_more.isPending() || !m_cursor) {
        co_return;
    }
    const std::optional<QString> wanted = classification();
    const std::optional<QString> provider = providerFilter();
    const std::optional<QString> cursor = m_cursor;
    auto running = m_more.run([&] { return InboxService::listThreads(wanted, provider, cursor); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    // A reload started meanwhile has aborted loading more already.
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        Q_EMIT changed();
        outcome.rethrow();
    }
    m_threads.append(outcome.value().items);
    m_cursor = outcome.value().nextCursor;
    Q_EMIT changed();
}

void EmailInboxController::toggleAccount(const QString& platform)
{
    if (m_accounts.contains(platform)) {
        m_accounts.removeAll(platform);
    } else {
        m_accounts.append(platform);
    }
    AsyncErrors::detach(load(true));
}

void EmailInboxController::setWantsAttention(bool on)
{
    if (on == m_wantsAttention) {
        return;
    }
    m_wantsAttention = on;
    AsyncErrors::detach(load(true));
}
