#pragma once

#include "models/project.h"
#include "models/routine.h"
#include "models/sequence.h"

#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class FollowUpPlansController;
class ProjectsController;
class RoutinesController;
class ScheduledListShell;

// The scheduled check-ins at "/routines": each routine's status, cadence and last run, a search
// by name, and pause, resume, run now and remove (after asking) on every row.
class RoutinesPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<RoutinesController> controller;
        std::function<void()> openLibrary;
    };
    explicit RoutinesPage(Environment environment, QWidget* parent = nullptr);
    ~RoutinesPage() override;

    [[nodiscard]] RoutinesController& controller() const { return *m_env.controller; }
    [[nodiscard]] ScheduledListShell* shell() const { return m_shell; }
    // Asks first, then removes.
    QCoro::Task<void> confirmRemove(Routine routine);

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildRow(const Routine& routine);

    Environment m_env;
    ScheduledListShell* m_shell = nullptr;
};

// The follow-up plans at "/sequences": status, touches and people of each plan, a search by
// name, the way into a plan, and pause, resume and archive (after asking) on every row.
class FollowUpPlansPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<FollowUpPlansController> controller;
        std::function<void()> openLibrary;
        std::function<void(const QString& planId)> openPlan;
    };
    explicit FollowUpPlansPage(Environment environment, QWidget* parent = nullptr);
    ~FollowUpPlansPage() override;

    [[nodiscard]] FollowUpPlansController& controller() const { return *m_env.controller; }
    [[nodiscard]] ScheduledListShell* shell() const { return m_shell; }
    QCoro::Task<void> confirmArchive(Sequence plan);

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildRow(const Sequence& plan);

    Environment m_env;
    ScheduledListShell* m_shell = nullptr;
};

// The projects at "/projects": status, brief, due date and linked items of each, a search by
// name, the way into a project and into its manuscript, and mark done, set aside and remove
// (after asking) on every row.
class ProjectsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<ProjectsController> controller;
        std::function<void(const QString& projectId)> openProject;
        // Opens the manuscript file in the studio for the project.
        std::function<void(const QString& fileId, const QString& projectId)> openStudio;
    };
    explicit ProjectsPage(Environment environment, QWidget* parent = nullptr);
    ~ProjectsPage() override;

    [[nodiscard]] ProjectsController& controller() const { return *m_env.controller; }
    [[nodiscard]] ScheduledListShell* shell() const { return m_shell; }
    QCoro::Task<void> confirmRemove(Project project);

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildRow(const Project& project);

    Environment m_env;
    ScheduledListShell* m_shell = nullptr;
};
