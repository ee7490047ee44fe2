#pragma once

#include "models/setup_session_context.h"
#include "widgets/chat/context_accordion_card.h"

// The card at the head of a conversation that a strategy setup session opened: "<origin> ·
// <kind> · <name>", and when opened the Kind, Origin, Goal and Existing strategy lines.
class SetupSessionContextAccordion final : public ContextAccordionCard {
    Q_OBJECT
public:
    static constexpr double kLabelColumn = 110;

    explicit SetupSessionContextAccordion(SetupSessionContext context, QWidget* parent = nullptr);

    // The header for `context`: the name is the existing strategy's, else the goal's (a present
    // but empty strategy name does not fall back), trimmed; without one it is left out.
    [[nodiscard]] static QString headerTextFor(const SetupSessionContext& context);

    [[nodiscard]] const SetupSessionContext& context() const { return m_context; }

private:
    SetupSessionContext m_context;
};
