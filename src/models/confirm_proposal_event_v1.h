#pragma once

#include "models/chat_resume_event.h"

#include <QList>

#include <memory>
#include <vector>

// Confirms a proposal. The edited payload holds one object per item the card showed, in payload
// order, each as the user left it; a table with a keep switch per row also lists the rows
// switched off (positions from 0) while the edited payload still holds every row.
class ConfirmProposalEventV1 final : public ChatResumeEvent {
public:
    using Items = std::vector<nlohmann::ordered_json>;

    // Without an edited payload: a manuscript edit, a strategy draft, or a card that could not
    // read its items.
    explicit ConfirmProposalEventV1(QString proposalId, QList<int> droppedIndices = {});
    ConfirmProposalEventV1(QString proposalId, Items editedPayload, QList<int> droppedIndices = {});

    // Null when the event carries none; an empty list is written as [].
    [[nodiscard]] const Items* editedPayload() const { return m_editedPayload.get(); }
    [[nodiscard]] const QList<int>& droppedIndices() const { return m_droppedIndices; }

    // "kind", "proposalId", then "editedPayload" when present and "droppedIndices" when not
    // empty.
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

private:
    std::shared_ptr<const Items> m_editedPayload;
    QList<int> m_droppedIndices;
};
