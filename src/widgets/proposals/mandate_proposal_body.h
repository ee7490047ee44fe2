#pragma once

#include "models/mandate_spec.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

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

// The kind as the chat's registry serves it, from its description. The body of a rule proposal: one
// ProposalItemCard per rule (a column of cards 12 px apart for several), the card states kept in
// `controller` across renders while the rules are the same. A payload with no readable rule shows a
// first-person sentence instead and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind mandateProposalKind();
