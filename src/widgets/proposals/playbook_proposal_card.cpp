#include "widgets/proposals/playbook_proposal_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/proposals/edit_mode_toggle.h"
#include "widgets/proposals/proposal_card_support.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double kPlaybookProposalCardBadgeIcon = 16;

// An icon in its tone's colour beside one line of secondary text.
QWidget* toneBadge(const AppIcon& glyph, ElegantTone tone, const QString& text,
                   const QString& objectName)
{
    auto* badge = new QWidget;
    badge->setObjectName(objectName);
    auto* row = new QHBoxLayout(badge);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new LineIconView(glyph, kPlaybookProposalCardBadgeIcon,
                                  [tone](const QWidget*) { return elegantToneColor(tone); });
    icon->setTopPadding((TextStyles::labelEmphasis.lineHeight() - kPlaybookProposalCardBadgeIcon) /
                        2);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(new StyledTextLabel(text, TextStyles::labelEmphasis,
                                       [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
                   1);
    badge->setAccessibleName(text);
    return badge;
}

} // namespace

PlaybookProposalCard::PlaybookProposalCard(std::shared_ptr<PlaybookProposalCardState> state,
                                           QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("PlaybookProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_state->attach();
    rebuild();
}

PlaybookProposalCard::~PlaybookProposalCard()
{
    // The field goes first, while the state it writes to is still held.
    delete m_card.data();
    m_state->detach();
}

void PlaybookProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

void PlaybookProposalCard::rebuild()
{
    QPointer<PlaybookProposalCard> self(this);
    const auto again = [self] {
        if (self) {
            self->rebuild();
        }
    };
    InteractiveProposalCard::Config config;
    config.heading = m_state->heading();
    config.schema = m_state->buildSchema(again);
    config.afterFields = m_state->buildAfterFields(again);
    config.headingTrailing = new EditModeToggle(m_state->isEditing(), [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    switch (m_state->proposal().disposition) {
    case PlaybookProposalDisposition::mergeIntoExisting:
        config.badge = toneBadge(
            AppIcons::info, ElegantTone::info,
            QStringLiteral(
                "I found a related rule already \u2014 this expands it. Confirm to merge."),
            QStringLiteral("playbookMergeBadge"));
        break;
    case PlaybookProposalDisposition::conflictsWithExisting:
        config.badge =
            toneBadge(AppIcons::triangleExclamationPoint, ElegantTone::warning,
                      QStringLiteral("This contradicts an existing rule. Pick which is canonical."),
                      QStringLiteral("playbookConflictBadge"));
        break;
    case PlaybookProposalDisposition::create:
        break;
    }
    ProposalCardSupport::swapCard(this, m_card,
                                  new InteractiveProposalCard(std::move(config), this));
}
