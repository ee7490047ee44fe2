#include "widgets/proposals/routine_proposal_card.h"

#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/scaled_gap.h"
#include "widgets/proposals/edit_mode_toggle.h"

#include <QHBoxLayout>
#include <QPointer>

RoutineProposalCard::RoutineProposalCard(std::shared_ptr<RoutineProposalCardState> state,
                                         QWidget* parent)
    : ProposalCardHost(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("RoutineProposalCard"));
    m_state->attach();
    rebuild();
}

RoutineProposalCard::~RoutineProposalCard()
{
    releaseCard();
    m_state->detach();
}

void RoutineProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

InteractiveProposalCard::Config RoutineProposalCard::buildConfig()
{
    QPointer<RoutineProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = m_state->heading();
    config.heroTitle = m_state->heroTitle();
    config.heardText = m_state->heardText();
    config.schema =
        m_state->isAdjustExisting() ? m_state->buildAdjustSchema() : m_state->buildSchema();
    config.afterFields = m_state->buildAfterFields();
    auto* toggle = new EditModeToggle(m_state->isEditing(), [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    if (!m_state->isAdjustExisting()) {
        config.headingTrailing = toggle;
        return config;
    }
    auto* trailing = new QWidget;
    trailing->setObjectName(QStringLiteral("routineHeadingTrailing"));
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* chip = new ElegantToneChip(QStringLiteral("Adjustment"), ElegantTone::info);
    chip->setObjectName(QStringLiteral("routineAdjustmentChip"));
    chip->setAccessibleName(chip->label());
    row->addWidget(chip, 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 8));
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    config.headingTrailing = trailing;
    return config;
}
