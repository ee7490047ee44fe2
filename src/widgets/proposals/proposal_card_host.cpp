#include "widgets/proposals/proposal_card_host.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/text_action_button.h"
#include "widgets/proposals/edit_mode_toggle.h"
#include "widgets/proposals/proposal_card_support.h"

#include <QVBoxLayout>

ProposalCardHost::ProposalCardHost(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ProposalCardHost::releaseCard()
{
    delete m_card.data();
}

std::function<void()> ProposalCardHost::rebuildLater()
{
    QPointer<ProposalCardHost> self(this);
    return [self] {
        if (self) {
            self->rebuild();
        }
    };
}

void ProposalCardHost::rebuild()
{
    auto* next = new InteractiveProposalCard(buildConfig(), this);
    if (keepsFocusByName()) {
        ProposalCardSupport::swapCardKeepingNamedFocus(this, m_card, next);
    } else {
        ProposalCardSupport::swapCard(this, m_card, next);
    }
}

ProposalItemCard::ProposalItemCard(std::shared_ptr<ProposalItemState> state, QWidget* parent,
                                   QString heading)
    : ProposalCardHost(parent)
    , m_state(std::move(state))
    , m_heading(std::move(heading))
{
    setObjectName(m_state->cardName());
    m_state->attach();
    rebuild();
}

ProposalItemCard::~ProposalItemCard()
{
    releaseCard();
    m_state->detach();
}

void ProposalItemCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

InteractiveProposalCard::Config ProposalItemCard::buildConfig()
{
    QPointer<ProposalItemCard> self(this);
    QWidget* toggle = nullptr;
    if (m_state->hasEditToggle()) {
        toggle = new EditModeToggle(m_state->isEditing(), [self] {
            if (self) {
                self->toggleEditing();
            }
        });
    }
    InteractiveProposalCard::Config config = m_state->cardConfig(rebuildLater(), toggle);
    if (!m_heading.isEmpty()) {
        config.heading = m_heading;
    }
    return config;
}

QWidget* clarifySection(const QStringList& questions)
{
    if (questions.isEmpty()) {
        return nullptr;
    }
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("proposalClarifySection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* label = new ElegantSectionLabel(QStringLiteral("I'd like to clarify"));
    label->setAccessibleName(label->text());
    column->addWidget(label);
    column->addWidget(new ScaledGap(6));
    for (const QString& question : questions) {
        auto* bullet = new ElegantBulletRow(question);
        bullet->setAccessibleName(question);
        column->addWidget(bullet);
        column->addWidget(new ScaledGap(6));
    }
    return section;
}

StyledTextLabel* proposalFailureText(QWidget* context, const QString& sentence,
                                     const QString& objectName, const LabelStyle* style,
                                     const StyledTextLabel::ColorSource& color)
{
    auto* text = style ? new StyledTextLabel(sentence, AppTheme::bodyMedium, *style, context)
                       : new StyledTextLabel(sentence, AppTheme::bodyMedium, color, context);
    text->setObjectName(objectName);
    text->setAccessibleName(text->text());
    return text;
}
