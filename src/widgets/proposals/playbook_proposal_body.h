#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/playbook_conflict.h"
#include "models/playbook_enums.h"
#include "models/playbook_spec.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct HitlPayloadController;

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
