#include "widgets/proposals/single_proposal_card_frame.h"

#include "theme/ui/elegant/elegant_pressable.h"
#include "widgets/proposals/proposal_card_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The widget in `card` that stands where `focused` stood in the card it replaces: found by the
// accessible name of the nearest named widget around `focused` (a select's pill is found
// through the select), then the widget of `focused`'s own class inside it, else the first one
// inside it that takes the focus.
QWidget* counterpart(QWidget* focused, const QWidget* oldCard, QWidget* card)
{
    for (QWidget* named = focused; named && named != oldCard; named = named->parentWidget()) {
        if (named->accessibleName().isEmpty()) {
            continue;
        }
        for (QWidget* candidate : card->findChildren<QWidget*>()) {
            if (candidate->accessibleName() != named->accessibleName() ||
                candidate->metaObject() != named->metaObject()) {
                continue;
            }
            if (named == focused) {
                return candidate;
            }
            QWidget* takesFocus = nullptr;
            for (QWidget* inner : candidate->findChildren<QWidget*>()) {
                if (inner->metaObject() == focused->metaObject()) {
                    return inner;
                }
                if (!takesFocus && inner->focusPolicy() != Qt::NoFocus) {
                    takesFocus = inner;
                }
            }
            return takesFocus ? takesFocus : candidate;
        }
    }
    return nullptr;
}

} // namespace

SingleProposalCardFrame::SingleProposalCardFrame(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void SingleProposalCardFrame::dropCard()
{
    delete m_card.data();
}

void SingleProposalCardFrame::showCard(InteractiveProposalCard::Config config)
{
    auto* card = new InteractiveProposalCard(std::move(config), this);
    QWidget* focusTarget = nullptr;
    Qt::FocusReason reason = Qt::OtherFocusReason;
    int cursor = -1;
    if (m_card) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && m_card->isAncestorOf(focused)) {
            focusTarget = counterpart(focused, m_card, card);
            if (const auto* line = qobject_cast<const QLineEdit*>(focused)) {
                cursor = line->cursorPosition();
            }
            // A control that showed its focus ring shows it again.
            if (const auto* pressable = qobject_cast<const ElegantPressable*>(focused)) {
                reason = pressable->showsFocusRing() ? Qt::TabFocusReason : Qt::MouseFocusReason;
            }
        }
        ProposalCardSupport::retire(layout(), m_card);
    }
    m_card = card;
    layout()->addWidget(card);
    if (focusTarget) {
        if (QWidget* proxy = focusTarget->focusProxy()) {
            focusTarget = proxy;
        }
        focusTarget->setFocus(reason);
        if (auto* line = qobject_cast<QLineEdit*>(focusTarget); line && cursor >= 0) {
            line->setCursorPosition(cursor);
        }
    }
}

SingleProposalCard::SingleProposalCard(std::shared_ptr<SingleProposalMounts> state,
                                       const QString& objectName, Config config, QWidget* parent)
    : SingleProposalCardFrame(parent)
    , m_state(std::move(state))
    , m_config(std::move(config))
{
    setObjectName(objectName);
    m_state->attach();
    rebuild();
}

SingleProposalCard::~SingleProposalCard()
{
    dropCard();
    m_state->detach();
}

void SingleProposalCard::rebuild()
{
    QPointer<SingleProposalCard> self(this);
    showCard(m_config([self] {
        if (self) {
            self->rebuild();
        }
    }));
}
