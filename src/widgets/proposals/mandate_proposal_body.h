#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "widgets/proposals/mandate_proposal_card_state.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct HitlPayloadController;

// One payload entry: a map whose "spec" is a readable map, with its "disposition", the names of
// the rule it updates or extends, and the "boundToAddenda" it adds; none otherwise.
[[nodiscard]] std::optional<MandateProposalCardState::Proposal>
parseMandateProposalEnvelope(const nlohmann::ordered_json& entry);

// The body of a rule proposal: one ProposalItemCard per rule (a column of cards 12 px apart
// for several), the card states kept in `controller` across renders while the rules are the
// same. A payload with no readable rule shows a first-person sentence instead and sets
// controller.unreadable.
QWidget* renderMandateProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller);

// "confirm-proposal-v1" with every rule as the user left it (rules whose card is not shown go
// as read), each the bare spec map; without a rule record the event carries the proposal id
// only.
std::shared_ptr<const ChatResumeEvent>
composeMandateProposalConfirmEvent(QWidget* context, const Message& message,
                                   HitlPayloadController& controller);
