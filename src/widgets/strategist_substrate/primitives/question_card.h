#pragma once

#include "state/strategist/strategist_display.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ElegantPressable;
class ExpandableReveal;
class InkTapSurface;
class RotatingChevron;
class TextActionButton;
class QVBoxLayout;

// One single-choice question from the agent: the context line beside its avatar, the question,
// one chip per answer (the recommended one tagged), the reasoning on demand, then "Use default"
// and Continue. Nothing is chosen at first, so the recommended answer shows selected. The
// choice and the reasoning's open state outlive a new display; the card never closes or
// changes itself after an answer.
class QuestionCardPrimitive final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChipMs = 180;
    static constexpr int kReasoningMs = 220;

    explicit QuestionCardPrimitive(QuestionCardDisplay display, QWidget* parent = nullptr);

    // Shows a new display; the chosen index and the reasoning's open state are kept.
    void setDisplay(QuestionCardDisplay display);
    [[nodiscard]] const QuestionCardDisplay& display() const { return m_display; }

    [[nodiscard]] std::optional<int> chosenIndex() const { return m_chosen; }
    // The chosen index, else the display's default.
    [[nodiscard]] int effectiveChoice() const;
    [[nodiscard]] bool isReasoningOpen() const { return m_reasoningOpen; }

    void choose(int index);
    void toggleReasoning();

    [[nodiscard]] const QList<ElegantPressable*>& optionChips() const { return m_chips; }
    [[nodiscard]] ElegantPressable* continueButton() const { return m_continue; }
    [[nodiscard]] TextActionButton* useDefaultButton() const { return m_useDefault; }
    [[nodiscard]] InkTapSurface* reasoningHeader() const { return m_reasoningHeader; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void refreshChips();
    void refreshBusy();
    void submit();
    void useDefault();

    QuestionCardDisplay m_display;
    std::optional<int> m_chosen;
    bool m_reasoningOpen = false;
    // Passed with Continue; nothing edits it here.
    QString m_freeText;
    bool m_expandedLayout = false;

    QVBoxLayout* m_outer = nullptr;
    QWidget* m_content = nullptr;
    QList<ElegantPressable*> m_chips;
    ElegantPressable* m_continue = nullptr;
    TextActionButton* m_useDefault = nullptr;
    InkTapSurface* m_reasoningHeader = nullptr;
    RotatingChevron* m_reasoningChevron = nullptr;
    ExpandableReveal* m_reasoningPanel = nullptr;
};
