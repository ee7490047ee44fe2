#pragma once

#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_text_field.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

// The widget of one proposed item's card: it shows the InteractiveProposalCard that its kind
// builds from the item's card state, and builds it again (from the same state) whenever the
// state changes. A rebuild started from inside the old card (a chip, the edit toggle) keeps the
// keyboard user's place: the same chip, else the edit toggle.
class ProposalCardHost : public QWidget {
    Q_OBJECT
public:
    explicit ProposalCardHost(QWidget* parent = nullptr);

    // The card shown now; replaced by every rebuild.
    [[nodiscard]] InteractiveProposalCard* proposalCard() const { return m_card; }

    // Builds the card again from the state.
    void rebuild();

protected:
    // The card's content as the state holds it now.
    [[nodiscard]] virtual InteractiveProposalCard::Config buildConfig() = 0;
    // Deletes the card shown; a kind's destructor calls it before it lets go of its state, so
    // the fields go while the state they write to is still held.
    void releaseCard();
    // A callback that rebuilds this card if it still exists.
    [[nodiscard]] std::function<void()> rebuildLater();

private:
    QPointer<InteractiveProposalCard> m_card;
};

// A proposal text field whose user edits go to `store`, with an accessible name on its editor.
// `store` runs only while the field exists; it must not assume the card state is still held
// (capture a weak pointer).
[[nodiscard]] ProposalTextField* boundProposalField(const QString& text, const QString& hint,
                                                    ProposalTextField::Options options,
                                                    std::function<void(const QString&)> store,
                                                    const QString& accessibleName);

// The section after the fields of a proposal with open questions: "I'd like to clarify", 6 px,
// then one bullet per question, each followed by 6 px. Null without questions.
[[nodiscard]] QWidget* clarifySection(const QStringList& questions);
