#include "state/updates/updates_feed_controller.h"

#include "services/rest/knowledge/content_service.h"
#include "state/updates/update_rules.h"
#include "utils/console.h"
#include "utils/log_categories.h"

using namespace Qt::Literals::StringLiterals;

namespace {

void trace(const QString& line)
{
    consolePrint(lcContent(), u"[UpdatesPage] "_s + line);
}

} // namespace

UpdatesFeedController::UpdatesFeedController(QObject* parent)
    : QObject(parent)
{
}

UpdatesFeedController::~UpdatesFeedController() = default;

UpdatesFeedController::Phase UpdatesFeedController::phase() const
{
    if (m_error) {
        return Phase::error;
    }
    if (m_loading && m_updates.isEmpty()) {
        return Phase::loading;
    }
    return m_updates.isEmpty() ? Phase::empty : Phase::content;
}

QCoro::Task<void> UpdatesFeedController::choosePlatform(int index)
{
    m_selected = UpdateRules::toggledPlatform(m_selected, index);
    auto running = freshLoad();
    co_await std::move(running);
}

QCoro::Task<void> UpdatesFeedController::setDay(std::optional<QDate> day)
{
    m_day = day;
    auto running = freshLoad();
    co_await std::move(running);
}

QCoro::Task<void> UpdatesFeedController::freshLoad()
{
    m_loading = true;
    m_loadingMore = false;
    m_error.reset();
    m_updates.clear();
    m_page = 0;
    m_reachedEnd = false;
    trace(u"Fresh load started"_s);
    Q_EMIT changed();
    auto running = load(true);
    co_await std::move(running);
}

QCoro::Task<void> UpdatesFeedController::loadMore()
{
    if (m_loadingMore || m_reachedEnd || m_loading) {
        co_return;
    }
    m_loadingMore = true;
    ++m_page;
    Q_EMIT changed();
    auto running = load(false);
    co_await std::move(running);
}

QCoro::Task<void> UpdatesFeedController::load(bool fresh)
{
    const QString type = UpdateRules::contentType(m_selected);
    const QStringList types = UpdateRules::wireTypes(m_selected);
    const std::optional<QString> day =
        m_day ? std::optional(UpdateRules::wireDay(*m_day)) : std::nullopt;
    const int page = m_page;
    trace(u"Requesting "_s + type + u" page "_s + QString::number(page) +
          (fresh ? u" (fresh)"_s : u""_s));
    auto request = m_load.run([&] {
        return ContentService::fetchContent(
            type, page, types.isEmpty() ? std::nullopt : std::optional(types), day, fresh);
    });
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    m_loadingMore = false;
    m_error.reset();
    const std::optional<QList<SocialUpdate>> items =
        outcome.succeeded() ? outcome.value() : std::nullopt;
    if (!items && fresh) {
        // The content service answers none only when the request failed: that is no empty feed.
        m_error = u"Failed to load updates"_s;
        trace(u"Fresh load failed: showing the error"_s);
    } else if (!items || items->isEmpty()) {
        m_reachedEnd = true;
        trace(u"No items received: end of content"_s);
    } else {
        trace(u"Received "_s + QString::number(items->size()) +
              (fresh ? u" items, replacing the list"_s : u" items, appending"_s));
        if (fresh) {
            m_updates = *items;
        } else {
            m_updates.append(*items);
        }
        m_reachedEnd = UpdateRules::reachedEndAfter(m_reachedEnd, items->size(),
                                                    ContentService::lastHasNextPage());
    }
    trace(u"Loaded "_s + QString::number(m_updates.size()) + u", end "_s +
          (m_reachedEnd ? u"yes"_s : u"no"_s));
    Q_EMIT changed();
}
