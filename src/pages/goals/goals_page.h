#pragma once

#include "models/goal.h"
#include "models/screen_snapshot.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantListControls;
class GoalsListController;
class PaginatedListViewBase;
class ScreenFrame;
class StrategySessionLauncher;
class StyledTextLabel;
class TextController;
template <class T> class PaginatedListView;

// The goals at "/goals": one card per goal with the strategies serving it, a search over the
// loaded goals, the way to a new goal in the chat and to the goal library, and what the page
// shows published to the assistant.
class GoalsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<GoalsListController> controller;
        std::unique_ptr<StrategySessionLauncher> launcher;
        std::function<void(const QString& location)> push;
        ScreenContextRegistrar::Lookup screenContext;
        QString routePath = QStringLiteral("/goals");
    };

    explicit GoalsPage(Environment environment, QWidget* parent = nullptr);
    ~GoalsPage() override;

    [[nodiscard]] GoalsListController& controller() const { return *m_env.controller; }
    [[nodiscard]] StrategySessionLauncher& launcher() const { return *m_env.launcher; }
    [[nodiscard]] PaginatedListView<Goal>* list() const;
    [[nodiscard]] QWidget* controlsSlot() const { return m_controlsSlot; }
    [[nodiscard]] StyledTextLabel* noMatchLine() const { return m_noMatch; }
    [[nodiscard]] TextController* search() const { return m_search; }
    [[nodiscard]] const ScreenContextRegistrar& screenContext() const { return *m_registrar; }

    // The snapshot the shell asks for (no intent), or the one a new-goal chat is handed.
    [[nodiscard]] std::optional<ScreenSnapshot>
    buildScreenSnapshot(std::optional<ScreenIntent> intent = std::nullopt,
                        std::optional<QString> targetEntityId = std::nullopt) const;

    // The goal card's pill: a first strategy for the goal, or a rework of its plan.
    QCoro::Task<void> strategize(QString goalId, QString goalName, bool restrategize);
    // Asks first; deletes the goal when confirmed.
    QCoro::Task<void> deleteGoal(QString goalId);
    // A new conversation with the add-goal draft and this page's snapshot.
    void summonAddGoal();

private:
    [[nodiscard]] QWidget* buildContent();
    void rebuildList();
    void refresh();
    void refreshRows();
    [[nodiscard]] QWidget* buildRow(const Goal& goal, int index);
    void openGoalMenu(QWidget* anchor, const QString& goalId);

    Environment m_env;
    TextController* m_search = nullptr;
    ScreenFrame* m_frame = nullptr;
    QWidget* m_controlsSlot = nullptr;
    StyledTextLabel* m_noMatch = nullptr;
    QWidget* m_listSlot = nullptr;
    QPointer<PaginatedListViewBase> m_list;
    std::unique_ptr<ScreenContextRegistrar> m_registrar;
    // Whether each built row matched the search when it was built.
    QHash<int, bool> m_rowShown;
};
