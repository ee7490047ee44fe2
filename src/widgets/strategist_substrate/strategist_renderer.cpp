#include "widgets/strategist_substrate/strategist_renderer.h"

#include "widgets/strategist_substrate/primitives/question_card.h"
#include "widgets/strategist_substrate/primitives/strategy_ratification_card.h"

#include <QVBoxLayout>

#include <type_traits>

StrategistRenderer::StrategistRenderer(StrategistDisplay display, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("strategistRenderer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setDisplay(std::move(display));
}

void StrategistRenderer::setDisplay(StrategistDisplay display)
{
    std::visit(
        [this](auto&& shown) {
            using Display = std::decay_t<decltype(shown)>;
            if constexpr (std::is_same_v<Display, StrategyRatificationDisplay>) {
                delete m_question;
                m_question = nullptr;
                if (m_ratification) {
                    m_ratification->setDisplay(std::move(shown));
                } else {
                    m_ratification = new StrategyRatificationPrimitive(std::move(shown), this);
                    layout()->addWidget(m_ratification);
                }
            } else {
                static_assert(std::is_same_v<Display, QuestionCardDisplay>,
                              "every display needs its primitive");
                delete m_ratification;
                m_ratification = nullptr;
                if (m_question) {
                    m_question->setDisplay(std::move(shown));
                } else {
                    m_question = new QuestionCardPrimitive(std::move(shown), this);
                    layout()->addWidget(m_question);
                }
            }
        },
        std::move(display));
}
