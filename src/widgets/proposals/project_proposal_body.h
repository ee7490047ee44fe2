#pragma once

#include "models/message.h"
#include "models/project_proposal_payload_v1.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QString>

#include <vector>

// The proposals of the metadata "payload": every map of a list, or the one map, that reads as a
// project proposal, in order; the others are skipped.
[[nodiscard]] std::vector<ProjectProposalPayloadV1> readProjectProposals(const Message& message);

// A batch row's line under the title: none for an absent or empty brief, the brief whole up to
// 80 characters, else its first 77 followed by "...".
[[nodiscard]] std::optional<QString> projectBatchSubtitle(const std::optional<QString>& brief);

// The kind as the chat's registry serves it, from its description. The body of "project-
// proposal-v1": one ProposalItemCard for a single project, a keep-or-drop table for two or more, or
// a first-person sentence (and controller.unreadable) when no project can be read. The card keeps
// its state across renders while the project is the same; the table keeps its record (and so its
// keep flags) for the card's whole life.
[[nodiscard]] DescribedPayloadKind projectProposalKind();
