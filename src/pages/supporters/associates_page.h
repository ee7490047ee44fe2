#pragma once

#include "state/supporters/associates_controllers.h"
#include "theme/ui/kit/phase_binding.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class PageStates;
class QVBoxLayout;
class ScreenFrame;

// "Associates": the leader's support card with how joining works (the Bot tab) and the leader's
// supporters with their status filter, search and removal (the Supporters tab). Each tab shown
// starts afresh with a new controller: it loads again, and the Supporters tab forgets its search
// and filter. Without the right to manage supporters no removal or card generation is offered.
class AssociatesPage final : public QWidget {
    Q_OBJECT
public:
    enum class Tab { bot, supporters };
    // The page's own placeholder before the tabs show.
    static constexpr int kIntroMs = 500;

    struct Environment {
        // Each called whenever its tab is shown; required.
        std::function<std::unique_ptr<BotTabController>()> makeBotTab;
        std::function<std::unique_ptr<SupportersTabController>()> makeSupportersTab;
    };

    explicit AssociatesPage(Environment environment, QWidget* parent = nullptr);
    ~AssociatesPage() override;

    [[nodiscard]] Tab tab() const { return m_tab; }
    [[nodiscard]] bool isShowingTabs() const { return m_ready; }
    void selectTab(Tab tab);
    // The controllers of the tab shown; null for the other.
    [[nodiscard]] BotTabController* botTab() const { return m_bot; }
    [[nodiscard]] SupportersTabController* supportersTab() const { return m_supporters; }
    // The tab's widget.
    [[nodiscard]] QWidget* tabWidget() const { return m_tabWidget; }
    // The regenerate question and, on a yes, a new card.
    QCoro::Task<void> confirmRefresh();
    // The removal question and, on "Remove", the end of the relationship.
    QCoro::Task<void> confirmRemove(QString id, QString name);

private:
    void showTabs();
    // The page's body once its placeholder is done: the tab selector over the tab shown.
    [[nodiscard]] QWidget* buildTabs();
    void rebuildSelector();
    [[nodiscard]] QWidget* buildBotTab();
    [[nodiscard]] QWidget* buildSupportersTab();
    // The phases of the tab shown, following its controller.
    [[nodiscard]] QWidget* botStates();
    [[nodiscard]] QWidget* botCard();
    [[nodiscard]] QWidget* supportersStates();
    [[nodiscard]] QWidget* supporterRows();
    void refreshBot();
    void refreshSupporters();

    Environment m_env;
    Tab m_tab = Tab::bot;
    bool m_ready = false;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_selector;
    QPointer<QWidget> m_tabWidget;
    ScreenFrame* m_frame = nullptr;
    QPointer<PageStates> m_tabStates;
    PhaseSource m_tabPhases;
    // The empty Supporters card was built for a search or filter.
    bool m_emptyFiltered = false;
    QPointer<BotTabController> m_bot;
    QPointer<SupportersTabController> m_supporters;
};
