#include "widgets/proposals/input_stream_proposal_card.h"

#include "widgets/proposals/edit_mode_toggle.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/update_badge.h"

#include <QVBoxLayout>

InputStreamProposalCard::InputStreamProposalCard(
    std::shared_ptr<InputStreamProposalCardState> state, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("InputStreamProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_state->attach();
    rebuild();
}

InputStreamProposalCard::~InputStreamProposalCard()
{
    // The fields go first, while the state they write to is still held.
    delete m_card.data();
    m_state->detach();
}

void InputStreamProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

void InputStreamProposalCard::rebuild()
{
    QPointer<InputStreamProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = m_state->heading();
    config.heroTitle = m_state->heroTitle();
    config.schema = m_state->buildSchema();
    config.headingTrailing = new EditModeToggle(m_state->isEditing(), [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    const auto& proposal = m_state->proposal();
    if (proposal.disposition == InputStreamProposalDisposition::update) {
        config.badge =
            new UpdateBadge(proposal.existingStreamName, {.noun = QStringLiteral("stream")});
    }
    ProposalCardSupport::swapCard(this, m_card,
                                  new InteractiveProposalCard(std::move(config), this));
}
