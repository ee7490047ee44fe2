#include "models/confirm_proposal_event_v1.h"

#include <nlohmann/json.hpp>

ConfirmProposalEventV1::ConfirmProposalEventV1(QString proposalId, QList<int> droppedIndices)
    : ChatResumeEvent(ChatResumeEventKind::confirmProposalV1, std::move(proposalId))
    , m_droppedIndices(std::move(droppedIndices))
{
}

ConfirmProposalEventV1::ConfirmProposalEventV1(QString proposalId, Items editedPayload,
                                               QList<int> droppedIndices)
    : ChatResumeEvent(ChatResumeEventKind::confirmProposalV1, std::move(proposalId))
    , m_editedPayload(std::make_shared<const Items>(std::move(editedPayload)))
    , m_droppedIndices(std::move(droppedIndices))
{
}

nlohmann::ordered_json ConfirmProposalEventV1::toJson() const
{
    auto json = baseJson();
    if (m_editedPayload) {
        auto items = nlohmann::ordered_json::array();
        for (const auto& item : *m_editedPayload) {
            items.push_back(item);
        }
        json["editedPayload"] = std::move(items);
    }
    if (!m_droppedIndices.isEmpty()) {
        auto indices = nlohmann::ordered_json::array();
        for (const int index : m_droppedIndices) {
            indices.push_back(index);
        }
        json["droppedIndices"] = std::move(indices);
    }
    return json;
}
