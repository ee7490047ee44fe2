#include "widgets/proposals/widget_proposal_card.h"

#include "widgets/proposals/edit_mode_toggle.h"

#include <QPointer>

WidgetProposalCard::WidgetProposalCard(std::shared_ptr<WidgetProposalCardState> state,
                                       QWidget* parent)
    : ProposalCardHost(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("WidgetProposalCard"));
    m_state->attach();
    rebuild();
}

WidgetProposalCard::~WidgetProposalCard()
{
    releaseCard();
    m_state->detach();
}

void WidgetProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

InteractiveProposalCard::Config WidgetProposalCard::buildConfig()
{
    QPointer<WidgetProposalCard> self(this);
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
