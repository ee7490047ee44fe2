#pragma once

#include "theme/ui/kit/phase_binding.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class PageScaffold;
class PageStates;
class PrimaryButton;
class SingleEntityScreenContext;
class StrategyDetailController;
class StrategySessionLauncher;

// One strategy at "/strategies/:id": a draft to accept, or the full view with its scope,
// check-ins, review history and the controls that move it through its lifecycle.
class StrategyDetailPage final : public QWidget {
    Q_OBJECT
public:
    enum class MenuAction { pause, resume, markAchieved, abandon, remove };

    struct Environment {
        std::unique_ptr<StrategyDetailController> controller;
        std::unique_ptr<StrategySessionLauncher> launcher;
        bool mayManage = true;
        // Pushes a location onto the current one.
        std::function<void(const QString& location)> push;
        // Closes the page (back to where the user came from).
        std::function<void(QWidget* page)> close;
        ScreenContextRegistrar::Lookup screenContext;
        QString routePath;
    };

    explicit StrategyDetailPage(Environment environment, QWidget* parent = nullptr);
    ~StrategyDetailPage() override;

    [[nodiscard]] StrategyDetailController& controller() const { return *m_env.controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] PageScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] const SingleEntityScreenContext* screenContext() const
    {
        return m_screenContext.get();
    }

    // The entries of the actions menu for the shown strategy, in order.
    [[nodiscard]] QList<MenuAction> menuActions() const;
    // Runs a menu entry: asks first where the action does, then calls the service once.
    QCoro::Task<void> runMenuAction(MenuAction action);
    QCoro::Task<void> restrategize();

private:
    void refresh();
    void updateChrome();
    void updateBusy();
    void openMenu(QWidget* anchor);
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildFull();
    [[nodiscard]] QWidget* buildScopeDetails();
    [[nodiscard]] QWidget* buildReviewHistory();
    [[nodiscard]] QWidget* buildControlsRow();
    void push(const QString& location) const;

    Environment m_env;
    PageScaffold* m_scaffold = nullptr;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
    QPointer<PrimaryButton> m_controlButton;
    quint64 m_builtRevision = 0;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
