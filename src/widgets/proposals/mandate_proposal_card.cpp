#include "widgets/proposals/mandate_proposal_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "widgets/proposals/edit_mode_toggle.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/update_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double kBadgeIcon = 16;

// "I'm extending … — adding …." with an info icon, and one info chip per added scope.
QWidget* extendBadge(const std::optional<QString>& extendedName, const QStringList& addenda)
{
    auto* badge = new QWidget;
    badge->setObjectName(QStringLiteral("mandateExtendBadge"));
    auto* column = new QVBoxLayout(badge);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new LineIconView(AppIcons::info, kBadgeIcon, [](const QWidget*) {
        return elegantToneColor(ElegantTone::info);
    });
    icon->setTopPadding((TextStyles::labelEmphasis.lineHeight() - kBadgeIcon) / 2);
    row->addWidget(icon, 0, Qt::AlignTop);
    const QString text = MandateProposalCardState::extendText(extendedName, addenda);
    auto* label = new StyledTextLabel(text, TextStyles::labelEmphasis,
                                      [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    label->setObjectName(QStringLiteral("mandateExtendText"));
    row->addWidget(label, 1);
    column->addLayout(row);
    badge->setAccessibleName(text);
    if (!addenda.isEmpty()) {
        column->addWidget(new ScaledGap(8));
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("mandateAddendaChips"));
        auto* wrap = new WrapLayout(chips, 6, 6);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const QString& entry : addenda) {
            const QString chipLabel = MandateProposalCardState::humanReadableBoundTo(entry);
            auto* chip = new ElegantToneChip(chipLabel, ElegantTone::info);
            chip->setAccessibleName(chipLabel);
            wrap->addWidget(chip);
        }
        column->addWidget(chips);
    }
    return badge;
}

} // namespace

MandateProposalCard::MandateProposalCard(std::shared_ptr<MandateProposalCardState> state,
                                         QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("MandateProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_state->attach();
    rebuild();
}

MandateProposalCard::~MandateProposalCard()
{
    // The fields go first, while the state they write to is still held.
    delete m_card.data();
    m_state->detach();
}

void MandateProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

void MandateProposalCard::rebuild()
{
    QPointer<MandateProposalCard> self(this);
    const auto again = [self] {
        if (self) {
            self->rebuild();
        }
    };
    const MandateProposalCardState::Proposal& proposal = m_state->proposal();
    InteractiveProposalCard::Config config;
    config.heading = m_state->heading();
    config.heroTitle = m_state->heroTitle();
    config.schema = m_state->buildSchema(again);
    config.headingTrailing = new EditModeToggle(m_state->isEditing(), [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    if (proposal.disposition == MandateProposalDisposition::update) {
        config.badge =
            new UpdateBadge(proposal.existingMandateName, {.noun = QStringLiteral("rule")});
    } else if (proposal.disposition == MandateProposalDisposition::extend) {
        config.badge = extendBadge(proposal.extendsMandateName, proposal.boundToAddenda);
    }
    ProposalCardSupport::swapCard(this, m_card,
                                  new InteractiveProposalCard(std::move(config), this));
}
