#pragma once

#include "models/playbook_conflict.h"
#include "models/playbook_enums.h"
#include "models/playbook_spec.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// A playbook rule as proposed: its spec, whether it is new, expands a rule or contradicts
// some, the text of the related rule a merge expands and the rules it contradicts.
struct PlaybookProposal {
    PlaybookSpec spec;
    PlaybookProposalDisposition disposition = PlaybookProposalDisposition::create;
    std::optional<QString> existingNoteContent = {};
    QList<PlaybookConflict> conflicts = {};
    // How a conflict is settled: restored from a saved draft, then the user's choice on the
    // card; keep-new without one.
    std::optional<PlaybookConflictResolution> resolution = {};
};

// One payload entry: a map whose "spec" is a readable map, with its exact "disposition"
// ("merge-into-existing", "conflicts-with-existing", else a new rule), the related rule's text
// and the rules it contradicts; none otherwise.
[[nodiscard]] std::optional<PlaybookProposal>
parsePlaybookProposalEnvelope(const nlohmann::ordered_json& entry);

// The kind as the chat's registry serves it, from its description. The body of a playbook proposal:
// one ProposalItemCard per rule (a column of cards 12 px apart for several), the card states kept
// in `controller` across renders while the rules are the same. A payload with no readable rule
// shows a first-person sentence instead and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind playbookProposalKind();
