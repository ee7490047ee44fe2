#pragma once

#include "widgets/proposals/single_proposal_card_frame.h"
#include "widgets/proposals/story_project_proposal_card_state.h"

#include <QString>

#include <qcorotask.h>

#include <memory>

// The story project the agent proposes to start (a comic, book, story or course): read-only at
// first, and with its edit toggle every field of it (type, title, premise, characters, setting,
// look, chapters, cadence, target date) can be changed before approving. Everything the user
// changes lives in the state; while the card exists the state counts as mounted and the confirm
// event reads the edits from it.
class StoryProjectProposalCard final : public SingleProposalCardFrame {
    Q_OBJECT
public:
    StoryProjectProposalCard(std::shared_ptr<StoryProjectProposalCardState> state, QString heading,
                             QWidget* parent = nullptr);
    ~StoryProjectProposalCard() override;

    [[nodiscard]] const std::shared_ptr<StoryProjectProposalCardState>& state() const
    {
        return m_state;
    }

    // Builds the card again from the state.
    void rebuild();
    // Flips the edit mode and rebuilds.
    void toggleEditing();
    // Opens the date picker from today (or the stored date when later) up to 1 January five
    // years on; a chosen day is stored, a dismissal changes nothing.
    QCoro::Task<> pickTargetDate();

private:
    std::shared_ptr<StoryProjectProposalCardState> m_state;
    QString m_heading;
};
