#include "widgets/proposals/subject_proposal_card.h"

#include "widgets/proposals/edit_mode_toggle.h"

#include <QPointer>

SubjectProposalCard::SubjectProposalCard(std::shared_ptr<SubjectProposalCardState> state,
                                         QWidget* parent)
    : ProposalCardHost(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("SubjectProposalCard"));
    m_state->attach();
    rebuild();
}

SubjectProposalCard::~SubjectProposalCard()
{
    releaseCard();
    m_state->detach();
}

void SubjectProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

InteractiveProposalCard::Config SubjectProposalCard::buildConfig()
{
    QPointer<SubjectProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = m_state->heading();
    config.heroTitle = m_state->heroTitle();
    config.schema = m_state->buildSchema(rebuildLater());
    config.badge = m_state->buildBadge();
    config.headingTrailing = new EditModeToggle(m_state->isEditing(), [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    return config;
}
