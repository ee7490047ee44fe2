#pragma once

#include "models/goal.h"
#include "models/strategy.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class TopBarIconButton;

// One goal of the goals list: its name and status, anchor, target and horizon, and the
// strategies serving it (proposals first, then the running ones), with the pill that starts a
// strategy conversation and the goal's actions menu. Takes plain data; every press is handed to
// the page.
class GoalCard final : public QWidget {
    Q_OBJECT
public:
    struct Data {
        Goal goal;
        // Active, then paused.
        QList<Strategy> running;
        QList<Strategy> proposals;
        // Id → name of the loaded goals.
        QHash<QString, QString> names;
        // A delete of this goal runs: the actions button is disabled.
        bool deleting = false;
    };
    struct Intents {
        // "Restrategize" with a running strategy, else "Strategize".
        std::function<void(bool restrategize)> strategize;
        std::function<void(const QString& strategyId)> openStrategy;
        // The actions button, as the anchor of the menu.
        std::function<void(QWidget* anchor)> openMenu;
    };

    GoalCard(Data data, Intents intents, QWidget* parent = nullptr);

    [[nodiscard]] TopBarIconButton* menuButton() const { return m_menu; }

private:
    TopBarIconButton* m_menu = nullptr;
};

// One strategy inside a goal card: a small panel that deepens its tint under the pointer and
// opens the strategy on a click, Enter or Space.
class GoalStrategyPanel final : public QWidget {
    Q_OBJECT
public:
    GoalStrategyPanel(const Strategy& strategy, const QString& goalId,
                      const QHash<QString, QString>& names, std::function<void()> onOpen,
                      QWidget* parent = nullptr);

    [[nodiscard]] bool isHovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onOpen;
    bool m_hovered = false;
};

