#pragma once

#include "state/strategist/strategist_display.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ElegantAccordion;
class PrimaryButton;
class QVBoxLayout;
class TextActionButton;

// A plan the agent proposes: its title and narrative, an accordion of the sections that the
// display fills (what it will track, how often it checks, what it will do, why it will work) of
// which one at most is open, then the two actions, which call the display's callbacks. It
// holds nothing of its own but the open position, which a new display keeps.
class StrategyRatificationPrimitive final : public QWidget {
    Q_OBJECT
public:
    explicit StrategyRatificationPrimitive(StrategyRatificationDisplay display,
                                           QWidget* parent = nullptr);

    // Shows a new display; the open position stays where it was.
    void setDisplay(StrategyRatificationDisplay display);
    [[nodiscard]] const StrategyRatificationDisplay& display() const { return m_display; }

    // The open section's position, -1 when all are closed.
    [[nodiscard]] int openPosition() const { return m_open; }
    // Opens the section at `position`, or closes it when it is the open one.
    void openSection(int position);

    [[nodiscard]] const QList<ElegantAccordion*>& sections() const { return m_sections; }
    [[nodiscard]] PrimaryButton* primaryButton() const { return m_primary; }
    [[nodiscard]] TextActionButton* secondaryButton() const { return m_secondary; }
    // Whether the actions are laid out for the expanded layout (one row at the end).
    [[nodiscard]] bool usesExpandedLayout() const { return m_expandedLayout; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void applyLayoutMode();
    void buildActions();
    void applyOpen();

    StrategyRatificationDisplay m_display;
    int m_open = 0;
    bool m_expandedLayout = false;
    QVBoxLayout* m_outer = nullptr;
    QPointer<QWidget> m_content;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_actions;
    QList<ElegantAccordion*> m_sections;
    PrimaryButton* m_primary = nullptr;
    TextActionButton* m_secondary = nullptr;
};
