#include "widgets/proposals/document_proposal_card.h"

DocumentProposalCard::DocumentProposalCard(std::shared_ptr<DocumentProposalCardState> state,
                                           QWidget* parent)
    : SingleProposalCardFrame(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("DocumentProposalCard"));
    m_state->attach();
    rebuild();
}

DocumentProposalCard::~DocumentProposalCard()
{
    dropCard();
    m_state->detach();
}

void DocumentProposalCard::rebuild()
{
    QPointer<DocumentProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = m_state->heading();
    config.heroTitle = m_state->heroTitle();
    config.schema = m_state->buildSchema([self] {
        if (self) {
            self->rebuild();
        }
    });
    showCard(std::move(config));
}
