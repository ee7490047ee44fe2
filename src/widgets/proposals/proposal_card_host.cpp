#include "widgets/proposals/proposal_card_host.h"

#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/text_action_button.h"
#include "widgets/proposals/edit_mode_toggle.h"
#include "widgets/proposals/proposal_choice_chip.h"

#include <QApplication>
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
    auto* card = new InteractiveProposalCard(buildConfig(), this);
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

ProposalTextField* boundProposalField(const QString& text, const QString& hint,
                                      ProposalTextField::Options options,
                                      std::function<void(const QString&)> store,
                                      const QString& accessibleName)
{
    auto* field = new ProposalTextField(text, hint, options);
    field->editor()->setAccessibleName(accessibleName);
    QObject::connect(field, &ProposalTextField::textEdited, field, std::move(store));
    return field;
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
