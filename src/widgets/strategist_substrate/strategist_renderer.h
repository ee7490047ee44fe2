#pragma once

#include "state/strategist/strategist_display.h"

#include <QWidget>

class QuestionCardPrimitive;
class StrategyRatificationPrimitive;

// Draws a strategist display with its primitive: a plan to ratify with
// StrategyRatificationPrimitive, a question with QuestionCardPrimitive. A new display of the
// same kind goes to the primitive already shown, which keeps its own state; a display of the
// other kind replaces it. Holds no state of its own.
class StrategistRenderer final : public QWidget {
    Q_OBJECT
public:
    explicit StrategistRenderer(StrategistDisplay display, QWidget* parent = nullptr);

    void setDisplay(StrategistDisplay display);

    // The primitive shown now; the other one is null.
    [[nodiscard]] StrategyRatificationPrimitive* ratification() const { return m_ratification; }
    [[nodiscard]] QuestionCardPrimitive* question() const { return m_question; }

private:
    StrategyRatificationPrimitive* m_ratification = nullptr;
    QuestionCardPrimitive* m_question = nullptr;
};
