#include "state/scheduled/library_controllers.h"

using namespace Qt::Literals::StringLiterals;

CheckinLibraryController::CheckinLibraryController(Inputs inputs, QObject* parent)
    : LibraryController<CheckinLibraryEntry>(parent)
    , m_service(std::move(inputs.service))
{
}

QCoro::Task<QList<CheckinLibraryEntry>> CheckinLibraryController::fetchEntries()
{
    return m_service.listLibrary();
}

QCoro::Task<void> CheckinLibraryController::importEntry(QString tag)
{
    auto importing = m_service.importFromLibrary(std::move(tag));
    (void)co_await std::move(importing);
}

QString CheckinLibraryController::loadFailedText() const
{
    return u"Could not load the check-in library. Tap to retry."_s;
}

QString CheckinLibraryController::addedText() const
{
    return u"Added, paused for now. Turn it on from your check-ins list when you're ready."_s;
}

QString CheckinLibraryController::addFailedText() const
{
    return u"Couldn't add this check-in. Please try again."_s;
}

FollowUpPlanLibraryController::FollowUpPlanLibraryController(Inputs inputs, QObject* parent)
    : LibraryController<FollowUpPlanLibraryEntry>(parent)
    , m_service(std::move(inputs.service))
{
}

QCoro::Task<QList<FollowUpPlanLibraryEntry>> FollowUpPlanLibraryController::fetchEntries()
{
    return m_service.listLibrary();
}

QCoro::Task<void> FollowUpPlanLibraryController::importEntry(QString tag)
{
    auto importing = m_service.importFromLibrary(std::move(tag));
    (void)co_await std::move(importing);
}

QString FollowUpPlanLibraryController::loadFailedText() const
{
    return u"Could not load the plan library. Tap to retry."_s;
}

QString FollowUpPlanLibraryController::addedText() const
{
    return u"Added to your follow-up plans."_s;
}

QString FollowUpPlanLibraryController::addFailedText() const
{
    return u"Couldn't add this plan. Please try again."_s;
}

FollowUpPlanReadController::FollowUpPlanReadController(Inputs inputs, QObject* parent)
    : ScheduledScreen(parent)
    , m_service(std::move(inputs.service))
    , m_tag(std::move(inputs.tag))
    , m_entry(std::move(inputs.entry))
    , m_added(m_entry && m_entry->imported())
{
}

QCoro::Task<void> FollowUpPlanReadController::load(bool silent)
{
    if (!silent) {
        m_loading = true;
        m_error.reset();
        Q_EMIT changed();
    }
    const SequencesService service = m_service;
    const QString tag = m_tag;
    auto loading = m_load.run([service, tag] { return service.getLibraryEntry(tag); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed() || !outcome.value()) {
        m_error = u"Couldn't load this plan. Try again."_s;
    } else {
        m_detail = std::move(outcome.value());
        m_error.reset();
    }
    Q_EMIT changed();
}

QCoro::Task<void> FollowUpPlanReadController::add()
{
    if (m_added || m_add.isPending()) {
        co_return;
    }
    const SequencesService service = m_service;
    const QString tag = m_tag;
    auto adding = m_add.run([service, tag] { return service.importFromLibrary(tag); });
    Q_EMIT changed();
    auto outcome = co_await std::move(adding);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        Q_EMIT feedback(Feedback::error, u"Couldn't add this plan. Please try again."_s, {});
    } else {
        m_added = true;
        Q_EMIT feedback(Feedback::success, u"Added to your follow-up plans."_s, {});
    }
    Q_EMIT changed();
}

QString FollowUpPlanReadController::title() const
{
    if (m_detail && !m_detail->title().trimmed().isEmpty()) {
        return m_detail->title().trimmed();
    }
    if (m_entry && !m_entry->title().trimmed().isEmpty()) {
        return m_entry->title().trimmed();
    }
    return u"Follow-up plan"_s;
}

QString FollowUpPlanReadController::categoryLabel() const
{
    QString category;
    if (m_entry) {
        category = m_entry->category();
    } else if (m_detail) {
        category = m_detail->category();
    }
    return ScheduledRules::libraryCategoryLabel(category);
}
