#include "widgets/proposals/goal_proposal_card.h"

#include "theme/ui/text_action_button.h"
#include "widgets/proposals/edit_mode_toggle.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_choice_chip.h"
#include "widgets/proposals/update_badge.h"

#include <QApplication>
#include <QVBoxLayout>

GoalProposalCard::GoalProposalCard(std::shared_ptr<GoalProposalCardState> state, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("GoalProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_state->attach();
    rebuild();
}

GoalProposalCard::~GoalProposalCard()
{
    // The fields go first, while the state they write to is still held.
    delete m_card.data();
    m_state->detach();
}

void GoalProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

void GoalProposalCard::rebuild()
{
    QPointer<GoalProposalCard> self(this);
    const auto again = [self] {
        if (self) {
            self->rebuild();
        }
    };
    InteractiveProposalCard::Config config;
    config.heading = m_state->heading();
    config.heroTitle = m_state->heroTitle();
    config.schema = m_state->buildSchema(again);
    config.headingTrailing = new EditModeToggle(m_state->isEditing(), [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    if (m_state->updatesExistingGoal()) {
        config.badge =
            new UpdateBadge(m_state->existingGoalName(), {.noun = QStringLiteral("goal")});
    }
    auto* card = new InteractiveProposalCard(std::move(config), this);
    // The old card may be the one whose chip or toggle is running this rebuild: take it out of
    // the tree now and delete it once that input event is done.
    QWidget* focusTarget = nullptr;
    if (m_card) {
        QWidget* focused = QApplication::focusWidget();
        const bool hadFocus = focused && m_card->isAncestorOf(focused);
        const auto* chip = qobject_cast<const ProposalChoiceChip*>(focused);
        m_card->hide();
        layout()->removeWidget(m_card);
        m_card->setParent(nullptr);
        m_card->deleteLater();
        if (hadFocus) {
            // Keyboard users keep their place: the same chip, else the edit toggle.
            for (auto* candidate : card->findChildren<ProposalChoiceChip*>()) {
                if (chip && candidate->label() == chip->label()) {
                    focusTarget = candidate;
                }
            }
            if (!focusTarget) {
                if (auto* toggle = card->findChild<EditModeToggle*>()) {
                    focusTarget = toggle->button();
                }
            }
        }
    }
    m_card = card;
    layout()->addWidget(card);
    if (focusTarget) {
        focusTarget->setFocus(Qt::TabFocusReason);
    }
}
