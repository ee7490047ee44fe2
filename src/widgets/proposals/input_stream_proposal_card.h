#pragma once

#include "widgets/proposals/input_stream_proposal_card_state.h"
#include "widgets/proposals/interactive_proposal_card.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// One proposed input stream as an editable proposal card bound to its state: it opens in read
// mode with the provider and what is watched, how the stream is read, how bursts are handled
// and whether it is tied to a subject; its edit toggle turns the name, the source and (for a
// polled stream) the cadence into text fields. A change to a stream the user has says so in an
// update badge. While the card exists the state counts as mounted and the confirm event reads
// the user's edits from it.
class InputStreamProposalCard final : public QWidget {
    Q_OBJECT
public:
    explicit InputStreamProposalCard(std::shared_ptr<InputStreamProposalCardState> state,
                                     QWidget* parent = nullptr);
    ~InputStreamProposalCard() override;

    [[nodiscard]] const std::shared_ptr<InputStreamProposalCardState>& state() const
    {
        return m_state;
    }
    [[nodiscard]] InteractiveProposalCard* proposalCard() const { return m_card; }

    void rebuild();
    void toggleEditing();

private:
    std::shared_ptr<InputStreamProposalCardState> m_state;
    QPointer<InteractiveProposalCard> m_card;
};
