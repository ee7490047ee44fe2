#include "widgets/proposals/sequence_proposal_card.h"

#include "widgets/proposals/edit_mode_toggle.h"

#include <QPointer>

SequenceProposalCard::SequenceProposalCard(std::shared_ptr<SequenceProposalCardState> state,
                                           QWidget* parent)
    : ProposalCardHost(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("SequenceProposalCard"));
    m_state->attach();
    rebuild();
}

SequenceProposalCard::~SequenceProposalCard()
{
    releaseCard();
    m_state->detach();
}

void SequenceProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

InteractiveProposalCard::Config SequenceProposalCard::buildConfig()
{
    QPointer<SequenceProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = m_state->heading();
    config.heroTitle = m_state->heroTitle();
    config.heardText = m_state->heardText();
    config.schema = m_state->buildSchema();
    config.afterFields = m_state->buildAfterFields();
    config.headingTrailing = new EditModeToggle(m_state->isEditing(), [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    return config;
}
