#include "state/profile/post_insights_controller.h"

#include "services/rest/messaging/sm_account_service.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <exception>
#include <utility>

namespace {

// The text of a failure that is a standard exception; any other failure goes on to the caller.
QString postInsightsWhatOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
}

} // namespace

PostInsightsController::PostInsightsController(Post post, QObject* parent)
    : QObject(parent)
    , m_post(std::move(post))
{
    if (hasLocalMetrics()) {
        m_insights = *m_post.localMetrics;
        m_phase = Phase::loaded;
    } else if (!m_post.accountId) {
        m_phase = Phase::loaded;
    }
}

PostInsightsController::~PostInsightsController()
{
    // The dropped caller resumes from here, while every member is still there, and announces
    // nothing.
    blockSignals(true);
    m_load.cancel();
    blockSignals(false);
}

bool PostInsightsController::hasLocalMetrics() const
{
    return m_post.localMetrics && !m_post.localMetrics->isEmpty();
}

QCoro::Task<void> PostInsightsController::load()
{
    if (m_phase != Phase::loading) {
        co_return;
    }
    const QString platform = m_post.platform.toUpper();
    const bool facebook = platform == QLatin1String("FACEBOOK");
    const bool instagram = platform == QLatin1String("INSTAGRAM");
    const bool linkedIn = platform == QLatin1String("LINKEDIN");
    if (!facebook && !instagram && !linkedIn) {
        m_phase = Phase::loaded;
        Q_EMIT changed();
        co_return;
    }
    auto reading = m_load.run([facebook, instagram, account = m_post.accountId.value_or(QString()),
                               postId = m_post.postId, type = m_post.contentType] {
        return facebook    ? SMAccountService::getFacebookPostInsights(account, postId, type)
               : instagram ? SMAccountService::getInstagramPostInsights(account, postId)
                           : SMAccountService::getLinkedInPostInsights(account, postId);
    });
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    if (read.failed()) {
        consolePrint(lcConnectors(), QStringLiteral("[PostInsights] Fetch error: ") +
                                         postInsightsWhatOf(read.error()));
        m_error = QStringLiteral("Could not load insights");
        m_phase = Phase::failed;
        Q_EMIT changed();
        co_return;
    }
    m_insights = std::move(read.value());
    m_phase = Phase::loaded;
    Q_EMIT changed();
}
