#include "state/updates/update_detail_controllers.h"

#include "services/rest/knowledge/content_service.h"

using namespace Qt::Literals::StringLiterals;

UpdateByIdController::UpdateByIdController(QString id, QObject* parent)
    : QObject(parent)
    , m_id(std::move(id))
{
}

UpdateByIdController::~UpdateByIdController() = default;

QCoro::Task<void> UpdateByIdController::load()
{
    m_loading = true;
    const QString id = m_id;
    auto request = m_load.run([id] { return ContentService::fetchUpdateById(id); });
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_update.reset();
        m_error = u"Couldn't load this update."_s;
    } else if (outcome.value()) {
        m_update = outcome.value();
        m_error.reset();
    } else {
        m_update.reset();
        m_error = u"This update is no longer available."_s;
    }
    Q_EMIT changed();
}

OffTargetFeedbackController::OffTargetFeedbackController(
    NoteService notes, std::function<std::optional<QString>()> userId, QObject* parent)
    : QObject(parent)
    , m_notes(std::move(notes))
    , m_userId(std::move(userId))
{
}

OffTargetFeedbackController::~OffTargetFeedbackController() = default;

QCoro::Task<OffTargetFeedbackController::Result> OffTargetFeedbackController::send(QString rawTitle,
                                                                                   QString text)
{
    if (text.trimmed().isEmpty() || m_send.isPending()) {
        co_return Result::ignored;
    }
    const std::optional<QString> user = m_userId ? m_userId() : std::nullopt;
    if (!user || user->isEmpty()) {
        co_return Result::signedOut;
    }
    const QString feedback = UpdateRules::offTargetFeedback(rawTitle, text);
    const QString userId = *user;
    auto request = m_send.run(
        [this, feedback, userId] { return m_notes.recordRelevanceFeedback(feedback, userId); });
    Q_EMIT changed();
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return Result::dropped;
    }
    const bool ok = outcome.succeeded() && outcome.value();
    m_sent = m_sent || ok;
    Q_EMIT changed();
    co_return ok ? Result::sent : Result::failed;
}

StoryTimelineController::StoryTimelineController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

StoryTimelineController::~StoryTimelineController() = default;

QCoro::Task<void> StoryTimelineController::start()
{
    if (m_in.readNewestFirst) {
        if (const std::optional<bool> stored = m_in.readNewestFirst()) {
            m_newestFirst = *stored;
            Q_EMIT changed();
        }
    }
    if (!m_in.siblings.isEmpty() || m_in.developmentCount <= 1) {
        co_return;
    }
    m_loading = true;
    m_unavailable = false;
    Q_EMIT changed();
    const QString id = m_in.updateId;
    auto request = m_fetch.run([id] { return ContentService::fetchUpdateById(id); });
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return;
    }
    const std::optional<SocialUpdate> answer = outcome.succeeded() ? outcome.value() : std::nullopt;
    m_fetched = answer ? answer->siblings() : QList<StoryDevelopment>();
    m_fetchedCount = answer ? answer->siblingCount() : 0;
    m_loading = false;
    m_unavailable = !answer;
    Q_EMIT changed();
}

StoryTimelineController::Row StoryTimelineController::row(const QString& developmentId) const
{
    return m_rows.value(developmentId);
}

void StoryTimelineController::setNewestFirst(bool newestFirst)
{
    if (m_newestFirst == newestFirst) {
        return;
    }
    m_newestFirst = newestFirst;
    Q_EMIT changed();
    if (m_in.writeNewestFirst) {
        m_in.writeNewestFirst(newestFirst);
    }
}

void StoryTimelineController::showAll()
{
    m_showAll = true;
    Q_EMIT changed();
}

QCoro::Task<void> StoryTimelineController::open(QString developmentId)
{
    Row& current = m_rows[developmentId];
    if (current.update || current.loading) {
        co_return;
    }
    current.loading = true;
    current.failed = false;
    Q_EMIT changed();
    auto request = m_rowRequests.run(
        [developmentId] { return ContentService::fetchUpdateById(developmentId); });
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return;
    }
    Row& row = m_rows[developmentId];
    row.update = outcome.succeeded() ? outcome.value() : std::nullopt;
    row.loading = false;
    row.failed = !row.update;
    Q_EMIT changed();
}

UpdateRules::Timeline StoryTimelineController::view() const
{
    return UpdateRules::timeline(m_in.siblings, m_in.siblingCount, m_fetched, m_fetchedCount,
                                 m_newestFirst, m_showAll);
}
