#pragma once

#include "models/goal_library_entry.h"

#include <QWidget>

#include <memory>

class GoalLibraryController;
class TemplateLibraryScaffold;

// The goal library at "/goals/library": ready-made goals other operators track; "Use this goal"
// opens a new conversation with a draft asking for it and the entry as the chat's context.
class GoalLibraryPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<GoalLibraryController> controller;
    };

    explicit GoalLibraryPage(Environment environment, QWidget* parent = nullptr);
    ~GoalLibraryPage() override;

    [[nodiscard]] GoalLibraryController& controller() const { return *m_env.controller; }
    [[nodiscard]] TemplateLibraryScaffold* scaffold() const { return m_scaffold; }

    // Hands the entry to a new conversation.
    void useGoal(const GoalLibraryEntry& entry);

private:
    void refresh();

    Environment m_env;
    TemplateLibraryScaffold* m_scaffold = nullptr;
};
