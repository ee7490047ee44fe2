#pragma once

#include "widgets/proposals/interactive_proposal_card.h"

#include <QPointer>
#include <QWidget>

// The widget of a single proposal's card (document, video, story project, presentation and
// presentation edit): it shows one InteractiveProposalCard and replaces it whenever the card's
// state changes. The replaced card may be the one whose control is running the change (a
// segment, a switch, a typed key), so it is taken out of the tree at once and deleted after
// that input event. A control that had the keyboard focus hands it to its counterpart in the
// new card (the same accessible name), a text field with its cursor in place.
class SingleProposalCardFrame : public QWidget {
    Q_OBJECT
public:
    explicit SingleProposalCardFrame(QWidget* parent = nullptr);

    // The card shown now; replaced by every showCard().
    [[nodiscard]] InteractiveProposalCard* proposalCard() const { return m_card; }

protected:
    void showCard(InteractiveProposalCard::Config config);
    // Deletes the card now; a kind's destructor calls it first, while the state the fields
    // write to is still held.
    void dropCard();

private:
    QPointer<InteractiveProposalCard> m_card;
};
