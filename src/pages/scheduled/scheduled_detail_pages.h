#pragma once

#include "models/sequence_enrollment.h"

#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>

class FollowUpPlanDetailController;
class PageStates;
class ProjectDetailController;
class ScreenFrame;

// One follow-up plan at "/sequences/:id": what it sends and when, and who is on it, with pause,
// resume (or start over) and stop (after asking) on each enrollment.
class FollowUpPlanDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<FollowUpPlanDetailController> controller;
    };
    explicit FollowUpPlanDetailPage(Environment environment, QWidget* parent = nullptr);
    ~FollowUpPlanDetailPage() override;

    [[nodiscard]] FollowUpPlanDetailController& controller() const { return *m_env.controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    // Asks first: a stopped enrollment cannot be taken up again from here.
    QCoro::Task<void> confirmStop(SequenceEnrollment enrollment);

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildEnrollmentRow(const SequenceEnrollment& enrollment);

    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
};

// One project at "/projects/:id": its header, its linked items grouped by kind and its shared
// files. Read only.
class ProjectDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<ProjectDetailController> controller;
    };
    explicit ProjectDetailPage(Environment environment, QWidget* parent = nullptr);
    ~ProjectDetailPage() override;

    [[nodiscard]] ProjectDetailController& controller() const { return *m_env.controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }

private:
    [[nodiscard]] QWidget* buildContent();

    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
};
