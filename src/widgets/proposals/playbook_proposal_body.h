#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "widgets/proposals/playbook_proposal_card_state.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct HitlPayloadController;

// One payload entry: a map whose "spec" is a readable map, with its exact "disposition"
// ("merge-into-existing", "conflicts-with-existing", else a new rule), the related rule's text
// and the rules it contradicts; none otherwise.
[[nodiscard]] std::optional<PlaybookProposalCardState::Proposal>
parsePlaybookProposalEnvelope(const nlohmann::ordered_json& entry);

// The body of a playbook proposal: one ProposalItemCard per rule (a column of cards 12 px
// apart for several), the card states kept in `controller` across renders while the rules are
// the same. A payload with no readable rule shows a first-person sentence instead and sets
// controller.unreadable.
QWidget* renderPlaybookProposalBody(QWidget* context, const Message& message,
                                    HitlPayloadController& controller);

// "confirm-proposal-v1" whose items each wrap the spec under "spec" (with "conflictResolution"
// for a conflict the user settled on a shown card); rules whose card is not shown go as read,
// spec only. Without a playbook record the event carries the proposal id only.
std::shared_ptr<const ChatResumeEvent>
composePlaybookProposalConfirmEvent(QWidget* context, const Message& message,
                                    HitlPayloadController& controller);
