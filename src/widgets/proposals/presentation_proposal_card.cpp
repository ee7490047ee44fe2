#include "widgets/proposals/presentation_proposal_card.h"

PresentationProposalCard::PresentationProposalCard(
    std::shared_ptr<PresentationProposalCardState> state, QString heading, QWidget* parent)
    : SingleProposalCardFrame(parent)
    , m_state(std::move(state))
    , m_heading(std::move(heading))
{
    setObjectName(QStringLiteral("PresentationProposalCard"));
    m_state->attach();
    rebuild();
}

PresentationProposalCard::~PresentationProposalCard()
{
    dropCard();
    m_state->detach();
}

void PresentationProposalCard::rebuild()
{
    QPointer<PresentationProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = m_heading;
    config.heroTitle = m_state->editedSpec().title();
    config.schema = m_state->buildSchema([self] {
        if (self) {
            self->rebuild();
        }
    });
    showCard(std::move(config));
}
