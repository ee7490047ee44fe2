#include "state/scheduled/detail_controllers.h"

#include "utils/async_errors.h"
#include "utils/relative_time.h"
#include "utils/task_visuals.h"

using namespace Qt::Literals::StringLiterals;

FollowUpPlanDetailController::FollowUpPlanDetailController(Inputs inputs, QObject* parent)
    : ScheduledScreen(parent)
    , m_service(std::move(inputs.service))
    , m_id(std::move(inputs.id))
{
}

QCoro::Task<void> FollowUpPlanDetailController::load()
{
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    const SequencesService service = m_service;
    const QString id = m_id;
    // Both requests start before either is awaited.
    auto planLoading = m_planLoad.run([service, id] { return service.getSequence(id); });
    auto enrollmentsLoading =
        m_enrollmentsLoad.run([service, id] { return service.listEnrollments(id); });
    auto plan = co_await std::move(planLoading);
    auto enrollments = co_await std::move(enrollmentsLoading);
    if (plan.dropped() || enrollments.dropped()) {
        co_return;
    }
    m_loading = false;
    if (plan.failed() || enrollments.failed()) {
        m_error = ScheduledRules::loadErrorText(plan.failed() ? plan.error() : enrollments.error());
    } else {
        m_plan = std::move(plan.value());
        m_enrollments = std::move(enrollments.value());
    }
    Q_EMIT changed();
}

QCoro::Task<void> FollowUpPlanDetailController::act(SequenceEnrollment enrollment, Action action)
{
    const QString enrollmentId = enrollment.id();
    if (m_busy.contains(enrollmentId)) {
        co_return;
    }
    EnrollmentStatus target = EnrollmentStatus::paused;
    QString verb = u"paused"_s;
    if (action == Action::resume) {
        target = EnrollmentStatus::active;
        verb = u"resumed"_s;
    } else if (action == Action::stop) {
        target = EnrollmentStatus::stopped;
        verb = u"stopped"_s;
    }
    m_busy.insert(enrollmentId);
    Q_EMIT changed();
    const SequencesService service = m_service;
    const QString planId = m_id;
    auto running = m_actions.run([service, planId, enrollmentId, target] {
        return service.patchEnrollment(planId, enrollmentId, target);
    });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    m_busy.remove(enrollmentId);
    if (outcome.failed()) {
        Q_EMIT feedback(Feedback::error, u"I couldn't update that"_s, u"Please try again."_s);
        Q_EMIT changed();
        co_return;
    }
    Q_EMIT feedback(Feedback::success, verb, enrollment.displayContact() + u' ' + verb + u'.');
    auto reloading = load();
    co_await std::move(reloading);
}

QString FollowUpPlanDetailController::title() const
{
    if (m_plan && !m_plan->name().isEmpty()) {
        return m_plan->name();
    }
    return u"Follow-up plan"_s;
}

QString FollowUpPlanDetailController::progressLine(const SequenceEnrollment& enrollment) const
{
    QStringList parts;
    const qint64 limit =
        m_plan ? ScheduledRules::planStepLimit(m_plan->steps().size(), m_plan->maxSteps()) : 0;
    const QString step = ScheduledRules::stepProgress(enrollment.currentStep(), limit);
    if (!step.isEmpty()) {
        parts.append(step);
    }
    if (enrollment.stage() && !enrollment.stage()->trimmed().isEmpty()) {
        parts.append(enrollment.stage()->trimmed());
    }
    return parts.join(u" · "_s);
}

QString FollowUpPlanDetailController::timingLine(const SequenceEnrollment& enrollment)
{
    QStringList parts;
    if (const std::optional<QString> next = formatTaskDueDate(enrollment.nextFireAt())) {
        parts.append(u"Next message "_s + *next);
    }
    if (enrollment.lastTouchAt()) {
        parts.append(u"Last message "_s + formatRelativeTime(*enrollment.lastTouchAt()));
    }
    return parts.join(u" · "_s);
}

QList<FollowUpPlanDetailController::Action>
FollowUpPlanDetailController::actionsFor(EnrollmentStatus status)
{
    QList<Action> actions;
    if (status == EnrollmentStatus::active) {
        actions.append(Action::pause);
    }
    if (status == EnrollmentStatus::paused || status == EnrollmentStatus::waiting) {
        actions.append(Action::resume);
    }
    if (status != EnrollmentStatus::stopped && status != EnrollmentStatus::completed) {
        actions.append(Action::stop);
    }
    return actions;
}

QString FollowUpPlanDetailController::resumeLabel(EnrollmentStatus status)
{
    return status == EnrollmentStatus::waiting ? u"Start over"_s : u"Resume"_s;
}

ProjectDetailController::ProjectDetailController(Inputs inputs, QObject* parent)
    : ScheduledScreen(parent)
    , m_service(std::move(inputs.service))
    , m_id(std::move(inputs.id))
{
}

void ProjectDetailController::load()
{
    m_projectLoading = true;
    m_membersLoading = true;
    m_contextLoading = true;
    m_error.reset();
    Q_EMIT changed();
    // Side by side: none waits for another.
    AsyncErrors::detach(loadProject());
    AsyncErrors::detach(loadMembers());
    AsyncErrors::detach(loadContext());
}

void ProjectDetailController::retryMembers()
{
    m_membersLoading = true;
    m_membersFailed = false;
    Q_EMIT changed();
    AsyncErrors::detach(loadMembers());
}

QCoro::Task<void> ProjectDetailController::loadProject()
{
    const ProjectsService service = m_service;
    const QString id = m_id;
    auto loading = m_projectLoad.run([service, id] { return service.getProject(id); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_projectLoading = false;
    if (outcome.failed()) {
        m_error = ScheduledRules::loadErrorText(outcome.error());
    } else {
        m_project = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QCoro::Task<void> ProjectDetailController::loadMembers()
{
    const ProjectsService service = m_service;
    const QString id = m_id;
    auto loading = m_membersLoad.run([service, id] { return service.listMembers(id); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_membersLoading = false;
    m_membersFailed = outcome.failed();
    if (!outcome.failed()) {
        m_members = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QCoro::Task<void> ProjectDetailController::loadContext()
{
    const ProjectsService service = m_service;
    const QString id = m_id;
    auto loading = m_contextLoad.run([service, id] { return service.getContext(id); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_contextLoading = false;
    if (!outcome.failed()) {
        m_context = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QString ProjectDetailController::title() const
{
    return m_project ? m_project->name() : u"Project"_s;
}
