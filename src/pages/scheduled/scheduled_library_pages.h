#pragma once

#include "models/follow_up_plan_library_entry.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class CheckinLibraryController;
class FollowUpPlanLibraryController;
class FollowUpPlanReadController;
class PageStates;
class ScreenFrame;
class TemplateLibraryScaffold;

// The check-in library at "/routines/library": ready-made check-ins, one added at a time.
class CheckinLibraryPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<CheckinLibraryController> controller;
    };
    explicit CheckinLibraryPage(Environment environment, QWidget* parent = nullptr);
    ~CheckinLibraryPage() override;

    [[nodiscard]] CheckinLibraryController& controller() const { return *m_env.controller; }
    [[nodiscard]] TemplateLibraryScaffold* scaffold() const { return m_scaffold; }

private:
    void refresh();

    Environment m_env;
    TemplateLibraryScaffold* m_scaffold = nullptr;
};

// The follow-up plan library at "/sequences/library": ready-made plans, one added at a time; a
// card opens the plan's read view and, when the plan was added there, the library reloads
// silently.
class FollowUpPlanLibraryPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<FollowUpPlanLibraryController> controller;
        // Pushes the read view of the entry; completes with the value it closed with.
        std::function<QCoro::Task<std::optional<QVariant>>(const FollowUpPlanLibraryEntry& entry)>
            openReadView;
    };
    explicit FollowUpPlanLibraryPage(Environment environment, QWidget* parent = nullptr);
    ~FollowUpPlanLibraryPage() override;

    [[nodiscard]] FollowUpPlanLibraryController& controller() const { return *m_env.controller; }
    [[nodiscard]] TemplateLibraryScaffold* scaffold() const { return m_scaffold; }
    QCoro::Task<void> openReadView(FollowUpPlanLibraryEntry entry);

private:
    void refresh();

    Environment m_env;
    TemplateLibraryScaffold* m_scaffold = nullptr;
};

// One library plan at "/sequences/library/:tag": its steps and stop-on-reply rule, with "Add
// this plan". Closes with the added flag.
class FollowUpPlanLibraryReadPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<FollowUpPlanReadController> controller;
    };
    explicit FollowUpPlanLibraryReadPage(Environment environment, QWidget* parent = nullptr);
    ~FollowUpPlanLibraryReadPage() override;

    [[nodiscard]] FollowUpPlanReadController& controller() const { return *m_env.controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    // Leaves the page with the added flag.
    void close();

private:
    [[nodiscard]] QWidget* buildContent();

    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
};

// The step lines of a plan, as the plan detail page and the read view show them: the day chips,
// then one line per step ("Day N" and its brief), then the stop-on-reply rule.
struct ScheduledPlanStep {
    qint64 offsetMinutes = 0;
    std::optional<QString> brief;
};
[[nodiscard]] QWidget* scheduledPlanSteps(const QList<ScheduledPlanStep>& steps, bool stopOnReply);
