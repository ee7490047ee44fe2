#pragma once

#include "models/subject_spec.h"
#include "widgets/proposals/batch_proposal_row.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// One proposed subject as read from the payload.
struct SubjectProposalEnvelope {
    SubjectSpec spec;
    SubjectProposalDisposition disposition = SubjectProposalDisposition::create;
    std::optional<QString> matchesExistingSubjectName;
    // Lower-case platform names the subject will be watched on, in payload order.
    QStringList watchOnPlatforms;
};

// One payload entry: a map with a "spec" map; "disposition", "matchesExistingSubjectName" and
// "watchOn" read tolerantly (a value of the wrong type is absent). None for anything else, and
// for a spec whose fields have the wrong types.
[[nodiscard]] std::optional<SubjectProposalEnvelope>
parseSubjectProposalEnvelope(const nlohmann::ordered_json& entry);

// The row of one subject in the batch table: name, kind, other names, matched reference and
// platforms.
[[nodiscard]] BatchProposalRow subjectBatchRow(const SubjectProposalEnvelope& envelope);

// The kind as the chat's registry serves it, from its description. The body of a subject proposal:
// one editable ProposalItemCard for a single subject, a keep-or-drop table for two or more. Keeps
// the card state (or the table's flags) in `controller` across renders, so edits survive a redraw.
// A payload with no readable subject shows a first-person sentence instead and sets
// controller.unreadable.
[[nodiscard]] DescribedPayloadKind subjectProposalKind();
