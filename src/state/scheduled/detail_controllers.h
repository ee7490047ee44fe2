#pragma once

#include "models/project.h"
#include "models/project_context.h"
#include "models/project_member.h"
#include "models/sequence.h"
#include "models/sequence_enrollment.h"
#include "services/rest/office/projects_service.h"
#include "services/rest/office/routines_sequences_service.h"
#include "state/scheduled/scheduled_screen.h"

#include <QList>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <optional>

// One follow-up plan at "/sequences/:id": the plan and its enrollments, loaded together, and the
// enrollment actions. An action holds its enrollment busy until it ends; a success toasts in the
// verb ("paused") and reloads. Of overlapping loads only the newest applies.
//
// Lifetime: owned by the page. Destroying it aborts what still runs; nothing is announced after.
class FollowUpPlanDetailController final : public ScheduledScreen {
public:
    enum class Action { pause, resume, stop };

    struct Inputs {
        SequencesService service = {};
        QString id;
    };
    explicit FollowUpPlanDetailController(Inputs inputs, QObject* parent = nullptr);

    QCoro::Task<void> load();
    // Stop is asked for by the page first.
    QCoro::Task<void> act(SequenceEnrollment enrollment, Action action);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<Sequence>& plan() const { return m_plan; }
    [[nodiscard]] const QList<SequenceEnrollment>& enrollments() const { return m_enrollments; }
    [[nodiscard]] bool isBusy(const QString& enrollmentId) const
    {
        return m_busy.contains(enrollmentId);
    }
    // The plan's name, else "Follow-up plan".
    [[nodiscard]] QString title() const;
    // "Step 2 of 4 · Negotiating"; empty when it has no part.
    [[nodiscard]] QString progressLine(const SequenceEnrollment& enrollment) const;
    // "Next message Today · Last message 2d ago"; empty when it has no part.
    [[nodiscard]] static QString timingLine(const SequenceEnrollment& enrollment);

    // The menu of an enrollment in this status; empty when it does not open.
    [[nodiscard]] static QList<Action> actionsFor(EnrollmentStatus status);
    // "Resume", or "Start over" for a waiting enrollment.
    [[nodiscard]] static QString resumeLabel(EnrollmentStatus status);

private:
    SequencesService m_service;
    QString m_id;
    PendingRequest m_planLoad;
    PendingRequest m_enrollmentsLoad;
    RequestScope m_actions;
    std::optional<Sequence> m_plan;
    QList<SequenceEnrollment> m_enrollments;
    QSet<QString> m_busy;
    std::optional<QString> m_error;
    bool m_loading = true;
};

// One project at "/projects/:id": the project, its linked items and its shared files, three
// loads side by side that each change only their own part. A failed project load is the page's
// error; a failed linked-items load is shown as such in its section (never as "nothing
// linked"); a failed files load hides the files. Of overlapping loads only the newest applies.
//
// Lifetime: owned by the page. Destroying it aborts what still runs; nothing is announced after.
class ProjectDetailController final : public ScheduledScreen {
public:
    struct Inputs {
        ProjectsService service = {};
        QString id;
    };
    explicit ProjectDetailController(Inputs inputs, QObject* parent = nullptr);

    // Starts the three loads; not awaited by the caller.
    void load();
    // Loads the linked items again after their load failed.
    void retryMembers();
    QCoro::Task<void> loadProject();
    QCoro::Task<void> loadMembers();
    QCoro::Task<void> loadContext();

    [[nodiscard]] bool isProjectLoading() const { return m_projectLoading; }
    [[nodiscard]] bool areMembersLoading() const { return m_membersLoading; }
    [[nodiscard]] bool isContextLoading() const { return m_contextLoading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] bool membersFailed() const { return m_membersFailed; }
    [[nodiscard]] const std::optional<Project>& project() const { return m_project; }
    [[nodiscard]] const QList<ProjectMember>& members() const { return m_members; }
    [[nodiscard]] const std::optional<ProjectContext>& context() const { return m_context; }
    // The project's name once loaded, else "Project".
    [[nodiscard]] QString title() const;

private:
    ProjectsService m_service;
    QString m_id;
    PendingRequest m_projectLoad;
    PendingRequest m_membersLoad;
    PendingRequest m_contextLoad;
    std::optional<Project> m_project;
    QList<ProjectMember> m_members;
    std::optional<ProjectContext> m_context;
    std::optional<QString> m_error;
    bool m_projectLoading = true;
    bool m_membersLoading = true;
    bool m_contextLoading = true;
    bool m_membersFailed = false;
};
