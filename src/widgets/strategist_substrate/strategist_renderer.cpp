#include "widgets/strategist_substrate/strategist_renderer.h"

#include "widgets/strategist_substrate/primitives/question_card.h"
#include "widgets/strategist_substrate/primitives/strategy_ratification_card.h"

#include <QVBoxLayout>

#include <type_traits>

namespace {

// Hands `display` to the primitive `shown` when there is one, else shows a new one in `host`;
// the primitive of the other kind goes.
template <class Primitive, class Other, class Display>
void showPrimitive(QWidget* host, Primitive*& shown, Other*& other, Display display)
{
    delete other;
    other = nullptr;
    if (shown) {
        shown->setDisplay(std::move(display));
    } else {
        shown = new Primitive(std::move(display), host);
        host->layout()->addWidget(shown);
    }
}

} // namespace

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
                showPrimitive(this, m_ratification, m_question, std::move(shown));
            } else {
                static_assert(std::is_same_v<Display, QuestionCardDisplay>,
                              "every display needs its primitive");
                showPrimitive(this, m_question, m_ratification, std::move(shown));
            }
        },
        std::move(display));
}
