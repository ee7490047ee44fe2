#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/mandate_spec.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct HitlPayloadController;

// A rule as proposed: its spec, whether it is new, changes or extends a rule the user has, the
// names of those rules and the scopes an extension adds.
struct MandateProposal {
    MandateSpec spec;
    MandateProposalDisposition disposition = MandateProposalDisposition::create;
    std::optional<QString> existingMandateName = {};
    std::optional<QString> extendsMandateName = {};
    QStringList boundToAddenda = {};
};

// The texts a rule card shows.
namespace MandateProposalText {
// The label of one scope entry: "twitter.layer2" reads "Twitter (filter out)",
// "youtube.layer3" "YouTube (alerts)", "reddit" "Reddit".
[[nodiscard]] QString humanReadableBoundTo(const QString& entry);
// The label of the action type chip: the first clause of the action (without a leading "and",
// "but" or "or", first letter in capitals, at most 40 characters cut back to a word), or the
// action type's label when the action gives none.
[[nodiscard]] QString deriveActionLabel(const QString& action, MandateActionType type);
} // namespace MandateProposalText

// One payload entry: a map whose "spec" is a readable map, with its "disposition", the names of
// the rule it updates or extends, and the "boundToAddenda" it adds; none otherwise.
[[nodiscard]] std::optional<MandateProposal>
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
