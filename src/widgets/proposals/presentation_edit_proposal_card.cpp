#include "widgets/proposals/presentation_edit_proposal_card.h"

PresentationEditProposalCard::PresentationEditProposalCard(
    std::shared_ptr<PresentationEditProposalCardState> state, QString heading, QWidget* parent)
    : SingleProposalCardFrame(parent)
    , m_state(std::move(state))
    , m_heading(std::move(heading))
{
    setObjectName(QStringLiteral("PresentationEditProposalCard"));
    m_state->attach();
    rebuild();
}

PresentationEditProposalCard::~PresentationEditProposalCard()
{
    dropCard();
    m_state->detach();
}

void PresentationEditProposalCard::rebuild()
{
    QPointer<PresentationEditProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = m_heading;
    config.heroTitle = PresentationEditProposalCardState::heroTitle(m_state->proposed());
    config.schema = m_state->buildSchema([self] {
        if (self) {
            self->rebuild();
        }
    });
    config.fieldErrors = m_state->fieldErrors();
    showCard(std::move(config));
}
