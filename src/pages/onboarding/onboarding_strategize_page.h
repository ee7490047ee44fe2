#pragma once

#include "models/strategize_records.h"
#include "state/onboarding/strategize_controller.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DioClient;
class GoalSessionController;
class OnboardingChromeShell;
class QVBoxLayout;
class ThemeProvider;

// "/onboarding/strategize": one goal at a time, each planned in a conversation with the
// strategist inside the page, driven by one session controller per goal. Controllers and their
// conversations are keyed by the goal's id, so a reloaded list in another order never shows one
// goal's conversation under another. Continue commits once every goal is locked in or skipped.
class OnboardingStrategizePage final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kCommitFailed = StrategizeController::kCommitFailed;
    static constexpr auto kLoadFailed = "Could not load your goals. Please try again.";
    static constexpr auto kSkipFailed = "Couldn't skip this goal. Please try again.";

    struct Params {
        std::function<void(const QString& route)> go;
        ThemeProvider* theme = nullptr;
        // The client the step talks through; required (the builder hands the shared one).
        DioClient* client = nullptr;
        // The step's requests; the page takes it over. Null: one over `client`.
        std::unique_ptr<StrategizeController> controller = {};
        // Answers the skip confirmation; empty: the dialog.
        std::function<QCoro::Task<std::optional<bool>>()> confirmSkip;
        // The user's name for the strip's greeting; empty for none.
        QString userName;
    };

    explicit OnboardingStrategizePage(Params params, QWidget* parent = nullptr);
    ~OnboardingStrategizePage() override;

    [[nodiscard]] StrategizeController* controller() const { return m_controller; }
    [[nodiscard]] bool isLoading() const { return m_controller->isLoading(); }
    [[nodiscard]] const std::optional<QString>& loadError() const
    {
        return m_controller->loadError();
    }
    [[nodiscard]] const QList<StrategizeGoalEntry>& goals() const { return m_goals; }
    [[nodiscard]] int activeIndex() const { return m_active; }
    [[nodiscard]] bool allResolved() const;
    [[nodiscard]] int resolvedCount() const;
    [[nodiscard]] bool isCommitting() const { return m_controller->isCommitting(); }
    [[nodiscard]] const std::optional<QString>& commitError() const
    {
        return m_controller->commitError();
    }
    // The controller of a goal, once made.
    [[nodiscard]] GoalSessionController* controllerOf(const QString& goalId) const;
    [[nodiscard]] QWidget* sessionArea() const { return m_sessionArea; }

    void loadGoals();
    void tapDot(int index);
    void skipActive();
    void commit();

private:
    void adoptGoals(QList<StrategizeGoalEntry> goals);
    void adoptReloaded(const std::optional<QList<StrategizeGoalEntry>>& goals);
    void onGoalRatified(const QString& goalId);
    void onSkipGoal(const QString& goalId);
    QCoro::Task<void> runSkipActive();
    GoalSessionController* controllerFor(int index);
    void activateGoal(int index);
    [[nodiscard]] int firstUnresolved() const;
    void render();
    void renderSession();
    [[nodiscard]] QWidget* buildSessionBody(int index, GoalSessionController* controller);

    Params m_params;
    StrategizeController* m_controller = nullptr;
    OnboardingChromeShell* m_shell = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_sessionArea;
    QList<StrategizeGoalEntry> m_goals;
    int m_active = 0;
    QHash<QString, GoalSessionController*> m_controllers;
    bool m_headerCollapsed = false;
    // The canvas on show and the conversation it holds; kept while the conversation stays.
    QPointer<QWidget> m_canvas;
    QString m_canvasConversation;
};
