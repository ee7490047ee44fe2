#include "widgets/proposals/project_proposal_card.h"

#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/text_action_button.h"
#include "widgets/proposals/edit_mode_toggle.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

// "I'd like to clarify" over one bullet per open question, or null without any.
QWidget* clarifySection(const QList<ProjectProposalAmbiguity>& ambiguities)
{
    if (ambiguities.isEmpty()) {
        return nullptr;
    }
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("projectClarify"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("I'd like to clarify")));
    column->addWidget(new ScaledGap(6));
    for (const ProjectProposalAmbiguity& ambiguity : ambiguities) {
        column->addWidget(new ElegantBulletRow(ambiguity.question()));
        column->addWidget(new ScaledGap(6));
    }
    return section;
}

} // namespace

ProjectProposalCard::ProjectProposalCard(std::shared_ptr<ProjectProposalCardState> state,
                                         QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("ProjectProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_state->attach();
    rebuild();
}

ProjectProposalCard::~ProjectProposalCard()
{
    // The field goes first, while the state it writes to is still held.
    delete m_card.data();
    m_state->detach();
}

void ProjectProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

void ProjectProposalCard::rebuild()
{
    QPointer<ProjectProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = QStringLiteral("Here's a project I'd set up for you");
    config.heroTitle = m_state->heroTitle();
    if (m_state->isEditing()) {
        config.heardText = m_state->item().reasoning().value_or(QString());
    }
    config.schema = m_state->buildSchema();
    config.afterFields = clarifySection(m_state->item().ambiguities());
    config.headingTrailing = new EditModeToggle(m_state->isEditing(), [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    auto* card = new InteractiveProposalCard(std::move(config), this);
    bool hadFocus = false;
    if (m_card) {
        QWidget* focused = QApplication::focusWidget();
        hadFocus = focused && m_card->isAncestorOf(focused);
        // The old card's toggle may be running this rebuild: take it out now, delete it later.
        m_card->hide();
        layout()->removeWidget(m_card);
        m_card->setParent(nullptr);
        m_card->deleteLater();
    }
    m_card = card;
    layout()->addWidget(card);
    if (hadFocus) {
        if (auto* toggle = card->findChild<EditModeToggle*>()) {
            toggle->button()->setFocus(Qt::TabFocusReason);
        }
    }
}
