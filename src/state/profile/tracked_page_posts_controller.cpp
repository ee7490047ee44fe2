#include "state/profile/tracked_page_posts_controller.h"

#include "services/rest/messaging/sm_account_service.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <exception>
#include <initializer_list>
#include <utility>

namespace {

QString trackedPostsFieldOf(const JsonObject& page, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const auto* value = page.find(key)) {
            return JsonRead::boundedTextForm(*value).value_or(QString());
        }
    }
    return {};
}

// The text of a failure that is a standard exception; any other failure goes on to the caller.
QString trackedPostsWhatOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
}

} // namespace

TrackedPagePostsController::TrackedPagePostsController(QString platform, JsonObject page,
                                                       QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform))
    , m_page(std::move(page))
{
}

TrackedPagePostsController::~TrackedPagePostsController()
{
    // The dropped caller resumes from here, while every member is still there, and announces
    // nothing.
    blockSignals(true);
    m_load.cancel();
    blockSignals(false);
}

QCoro::Task<void> TrackedPagePostsController::load()
{
    const bool facebook = m_platform == QLatin1String("facebook");
    const bool instagram = m_platform == QLatin1String("instagram");
    const QString target = facebook    ? trackedPostsFieldOf(m_page, {"url", "pageUrl"})
                           : instagram ? trackedPostsFieldOf(m_page, {"username", "handle"})
                                       : QString();
    if (m_phase != Phase::loading || m_error) {
        m_phase = Phase::loading;
        m_error.reset();
        Q_EMIT changed();
    }
    if (!facebook && !instagram) {
        m_load.cancel();
        m_posts.clear();
        m_phase = Phase::loaded;
        Q_EMIT changed();
        co_return;
    }
    if (target.isEmpty()) {
        m_load.cancel();
        fail(facebook ? QStringLiteral("No page URL available")
                      : QStringLiteral("No handle available"));
        co_return;
    }
    auto reading = m_load.run([facebook, target] {
        return facebook ? SMAccountService::getPublicFacebookPosts(target)
                        : SMAccountService::getPublicInstagramPosts(target);
    });
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    if (read.failed()) {
        fail(trackedPostsWhatOf(read.error()));
        co_return;
    }
    m_posts = std::move(read.value());
    m_phase = Phase::loaded;
    Q_EMIT changed();
}

void TrackedPagePostsController::fail(const QString& reason)
{
    consolePrint(lcConnectors(), QStringLiteral("[TrackedPageDetail] Posts load error: ") + reason);
    m_error = QStringLiteral("Could not load posts");
    m_phase = Phase::failed;
    Q_EMIT changed();
}
