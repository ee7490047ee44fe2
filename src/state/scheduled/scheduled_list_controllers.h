#pragma once

#include "models/project.h"
#include "models/routine.h"
#include "models/sequence.h"
#include "services/rest/office/projects_service.h"
#include "services/rest/office/routines_sequences_service.h"
#include "state/scheduled/scheduled_screen.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

// The scheduled check-ins at "/routines": pause, resume, run now and remove on each row.
class RoutinesController final : public RecordListController<Routine> {
public:
    enum class Action { pause, resume, runNow, remove };

    struct Inputs {
        RoutinesService service = {};
    };

    explicit RoutinesController(Inputs inputs, QObject* parent = nullptr);

    // The row menu of a routine in this status, in menu order.
    [[nodiscard]] static QList<Action> actionsFor(RoutineStatus status);
    // The remove dialog's title: `Remove "Morning numbers"?`.
    [[nodiscard]] static QString removeQuestion(const Routine& routine);
    // Runs the action on the routine (remove only after the page asked).
    QCoro::Task<void> act(Routine routine, Action action);

protected:
    QCoro::Task<QList<Routine>> fetchAll() override;

private:
    RoutinesService m_service;
};

// The follow-up plans at "/sequences": pause, resume and archive on each row.
class FollowUpPlansController final : public RecordListController<Sequence> {
public:
    enum class Action { pause, resume, archive };

    struct Inputs {
        SequencesService service = {};
    };

    explicit FollowUpPlansController(Inputs inputs, QObject* parent = nullptr);

    // Empty for an archived plan: its menu does not open.
    [[nodiscard]] static QList<Action> actionsFor(SequenceStatus status);
    [[nodiscard]] static QString archiveQuestion(const Sequence& plan);
    QCoro::Task<void> act(Sequence plan, Action action);

protected:
    QCoro::Task<QList<Sequence>> fetchAll() override;

private:
    SequencesService m_service;
};

// The projects at "/projects": mark done, set aside and remove on each row.
class ProjectsController final : public RecordListController<Project> {
public:
    enum class Action { markDone, setAside, remove };

    struct Inputs {
        ProjectsService service = {};
    };

    explicit ProjectsController(Inputs inputs, QObject* parent = nullptr);

    [[nodiscard]] static QList<Action> actionsFor(ProjectStatus status);
    [[nodiscard]] static QString removeQuestion(const Project& project);
    // "Due 5 Mar 2025 · 3 items"; empty when neither part applies.
    [[nodiscard]] static QString metaLine(const Project& project);
    QCoro::Task<void> act(Project project, Action action);

protected:
    QCoro::Task<QList<Project>> fetchAll() override;

private:
    ProjectsService m_service;
};
