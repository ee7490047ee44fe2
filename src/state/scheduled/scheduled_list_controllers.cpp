#include "state/scheduled/scheduled_list_controllers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPleaseTryAgain = u"Please try again."_s;

ScheduledToast scheduledDone(const QString& title, const QString& words, const QString& name)
{
    return {title, words + u' ' + scheduledQuoted(name) + u'.'};
}

} // namespace

RoutinesController::RoutinesController(Inputs inputs, QObject* parent)
    : RecordListController<Routine>(parent)
    , m_service(std::move(inputs.service))
{
}

QList<RoutinesController::Action> RoutinesController::actionsFor(RoutineStatus status)
{
    QList<Action> actions;
    if (status == RoutineStatus::scheduled) {
        actions.append(Action::pause);
    }
    if (status == RoutineStatus::paused) {
        actions.append(Action::resume);
    }
    actions.append({Action::runNow, Action::remove});
    return actions;
}

QString RoutinesController::removeQuestion(const Routine& routine)
{
    return u"Remove "_s + scheduledQuoted(routine.name()) + u'?';
}

QCoro::Task<QList<Routine>> RoutinesController::fetchAll()
{
    return m_service.listRoutines();
}

QCoro::Task<void> RoutinesController::act(Routine routine, Action action)
{
    const QString id = routine.id();
    const QString name = routine.name();
    const RoutinesService service = m_service;
    switch (action) {
    case Action::pause: {
        auto running = runRowAction(id, [service, id] { return service.pause(id); },
                                    scheduledDone(u"Paused"_s, u"I paused"_s, name),
                                    {u"I couldn't pause that"_s, kPleaseTryAgain});
        co_await std::move(running);
        break;
    }
    case Action::resume: {
        auto running = runRowAction(id, [service, id] { return service.resume(id); },
                                    scheduledDone(u"Resumed"_s, u"I resumed"_s, name),
                                    {u"I couldn't resume that"_s, kPleaseTryAgain});
        co_await std::move(running);
        break;
    }
    case Action::runNow: {
        auto running = runRowAction(id, [service, id] { return service.trigger(id); },
                                    scheduledDone(u"Running now"_s, u"I ran"_s, name),
                                    {u"I couldn't run that"_s, kPleaseTryAgain});
        co_await std::move(running);
        break;
    }
    case Action::remove: {
        auto running = runRowAction(id, [service, id] { return service.remove(id); },
                                    scheduledDone(u"Removed"_s, u"I removed"_s, name),
                                    {u"I couldn't remove that"_s, kPleaseTryAgain});
        co_await std::move(running);
        break;
    }
    }
}

FollowUpPlansController::FollowUpPlansController(Inputs inputs, QObject* parent)
    : RecordListController<Sequence>(parent)
    , m_service(std::move(inputs.service))
{
}

QList<FollowUpPlansController::Action> FollowUpPlansController::actionsFor(SequenceStatus status)
{
    QList<Action> actions;
    if (status == SequenceStatus::active) {
        actions.append(Action::pause);
    }
    if (status == SequenceStatus::paused) {
        actions.append(Action::resume);
    }
    if (status != SequenceStatus::archived) {
        actions.append(Action::archive);
    }
    return actions;
}

QString FollowUpPlansController::archiveQuestion(const Sequence& plan)
{
    return u"Archive "_s + scheduledQuoted(plan.name()) + u'?';
}

QCoro::Task<QList<Sequence>> FollowUpPlansController::fetchAll()
{
    return m_service.listSequences();
}

QCoro::Task<void> FollowUpPlansController::act(Sequence plan, Action action)
{
    const QString id = plan.id();
    const QString name = plan.name();
    const SequencesService service = m_service;
    switch (action) {
    case Action::pause: {
        auto running = runRowAction(id, [service, id] { return service.pause(id); },
                                    scheduledDone(u"Paused"_s, u"I paused"_s, name),
                                    {u"I couldn't pause that"_s, kPleaseTryAgain});
        co_await std::move(running);
        break;
    }
    case Action::resume: {
        auto running = runRowAction(id, [service, id] { return service.resume(id); },
                                    scheduledDone(u"Resumed"_s, u"I resumed"_s, name),
                                    {u"I couldn't resume that"_s, kPleaseTryAgain});
        co_await std::move(running);
        break;
    }
    case Action::archive: {
        auto running = runRowAction(id, [service, id] { return service.archive(id); },
                                    scheduledDone(u"Archived"_s, u"I archived"_s, name),
                                    {u"I couldn't archive that"_s, kPleaseTryAgain});
        co_await std::move(running);
        break;
    }
    }
}

ProjectsController::ProjectsController(Inputs inputs, QObject* parent)
    : RecordListController<Project>(parent)
    , m_service(std::move(inputs.service))
{
}

QList<ProjectsController::Action> ProjectsController::actionsFor(ProjectStatus status)
{
    if (status == ProjectStatus::active) {
        return {Action::markDone, Action::setAside, Action::remove};
    }
    return {Action::remove};
}

QString ProjectsController::removeQuestion(const Project& project)
{
    return u"Remove "_s + scheduledQuoted(project.name()) + u'?';
}

QString ProjectsController::metaLine(const Project& project)
{
    QStringList parts;
    if (project.targetDate()) {
        parts.append(u"Due "_s + ScheduledRules::projectDate(*project.targetDate()));
    }
    if (const auto& counts = project.memberCounts()) {
        const qint64 items = counts->note() + counts->routine() + counts->sequence() +
                             counts->subject() + counts->task();
        if (items > 0) {
            parts.append(QString::number(items) + (items == 1 ? u" item"_s : u" items"_s));
        }
    }
    return parts.join(u" · "_s);
}

QCoro::Task<QList<Project>> ProjectsController::fetchAll()
{
    return m_service.listProjects();
}

QCoro::Task<void> ProjectsController::act(Project project, Action action)
{
    const QString id = project.id();
    const QString name = scheduledQuoted(project.name());
    const ProjectsService service = m_service;
    const ScheduledToast updateFailed{u"I couldn't update that"_s, kPleaseTryAgain};
    switch (action) {
    case Action::markDone: {
        auto running = runRowAction(
            id, [service, id] { return service.markDone(id); },
            {u"Marked done"_s, name + u" is done."_s}, updateFailed);
        co_await std::move(running);
        break;
    }
    case Action::setAside: {
        auto running = runRowAction(
            id, [service, id] { return service.setAside(id); },
            {u"Set aside"_s, u"I set "_s + name + u" aside. You can bring it back any time."_s},
            updateFailed);
        co_await std::move(running);
        break;
    }
    case Action::remove: {
        auto running = runRowAction(id, [service, id] { return service.deleteProject(id); },
                                    {u"Removed"_s, u"I removed "_s + name + u'.'},
                                    {u"I couldn't remove that"_s, kPleaseTryAgain});
        co_await std::move(running);
        break;
    }
    }
}
