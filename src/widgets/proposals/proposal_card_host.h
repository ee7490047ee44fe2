#pragma once

#include "theme/ui/styled_text_label.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/single_proposal_mounts.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// The widget of one proposed item's card: it shows the InteractiveProposalCard that its kind
// builds from the item's card state, and builds it again (from the same state) whenever the
// state changes. A rebuild started from inside the old card (a chip, a radio row, the edit
// toggle) keeps the keyboard user's place: the same chip or radio row, else the edit toggle.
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
    // Whether a rebuild hands the keyboard focus to the control of the same accessible name
    // (a card whose every control may run a rebuild), rather than to the same chip or radio row,
    // else the edit toggle.
    [[nodiscard]] virtual bool keepsFocusByName() const { return false; }

private:
    QPointer<InteractiveProposalCard> m_card;
};

// What one proposed item's card holds for as long as its interrupt card lives: the user's edits
// (in the kind's own members), the editing flag and how many card widgets show it. A kind's
// card state derives from it and says what its card shows; ProposalItemCard draws it.
class ProposalItemState : public SingleProposalMounts {
public:
    virtual ~ProposalItemState() = default;

    [[nodiscard]] bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }

    // The object name of the card widget ("GoalProposalCard").
    [[nodiscard]] virtual QString cardName() const = 0;
    // The card's content as the state holds it now. `rebuild` draws the card again (after a
    // chip's pick); `editToggle` is the card's edit toggle, which the kind places (in the
    // heading row unless it says otherwise) and whose ownership passes to the config.
    [[nodiscard]] virtual InteractiveProposalCard::Config
    cardConfig(const std::function<void()>& rebuild, QWidget* editToggle) = 0;
    // A card whose every control is live at once has no edit toggle (`editToggle` is null).
    [[nodiscard]] virtual bool hasEditToggle() const { return true; }
    // See ProposalCardHost::keepsFocusByName().
    [[nodiscard]] virtual bool keepsFocusByName() const { return false; }

private:
    bool m_editing = false;
};

// The single-item card every editable proposal kind shows: the kind's state drawn as an
// InteractiveProposalCard with an edit toggle (unless the kind's controls are live at once),
// drawn again on every change. While the card exists its state counts as mounted and the
// confirm event reads the user's edits from it. A non-empty `heading` stands for the kind's
// (a part of several).
class ProposalItemCard final : public ProposalCardHost {
    Q_OBJECT
public:
    explicit ProposalItemCard(std::shared_ptr<ProposalItemState> state, QWidget* parent = nullptr,
                              QString heading = {});
    ~ProposalItemCard() override;

    [[nodiscard]] const std::shared_ptr<ProposalItemState>& state() const { return m_state; }
    // Flips the editing flag and rebuilds.
    void toggleEditing();

protected:
    [[nodiscard]] InteractiveProposalCard::Config buildConfig() override;
    [[nodiscard]] bool keepsFocusByName() const override { return m_state->keepsFocusByName(); }

private:
    std::shared_ptr<ProposalItemState> m_state;
    QString m_heading;
};

// The section after the fields of a proposal with open questions: "I'd like to clarify", 6 px,
// then one bullet per question, each followed by 6 px. Null without questions.
[[nodiscard]] QWidget* clarifySection(const QStringList& questions);

// The first-person sentence a kind shows when its proposal cannot be read, in body text: in
// `style` when given, else in `color`; named `objectName` for tests and for assistive technology
// by its text.
[[nodiscard]] StyledTextLabel* proposalFailureText(QWidget* context, const QString& sentence,
                                                   const QString& objectName,
                                                   const LabelStyle* style,
                                                   const StyledTextLabel::ColorSource& color);
