#pragma once

#include "models/story_project_proposal_payload_v1.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QDate>
#include <QString>

#include <optional>

// The texts a story project card shows.
namespace StoryProjectProposalText {
// "Comic", "Book", "Story", "Course".
[[nodiscard]] QString kindLabel(StoryWorkKind kind);
// "5 Mar 2026" for "2026-03-05"; the empty text for none or blank; text that does not read as a
// date unchanged.
[[nodiscard]] QString formatDate(const std::optional<QString>& text);
// An ISO calendar date (yyyy-MM-dd) read strictly; invalid otherwise.
[[nodiscard]] QDate readDate(const QString& text);
// Where the date picker opens: the stored date when it reads as one and is not before today,
// else today.
[[nodiscard]] QDate pickerStart(const std::optional<QString>& stored, const QDate& today);
// A picked day as it is stored and sent: "2027-01-09".
[[nodiscard]] QString calendarDate(const QDate& date);
} // namespace StoryProjectProposalText

// The kind as the chat's registry serves it, from its description. The body of a story project
// proposal: one card for the first proposal of the payload. Keeps the card state in `controller`
// across renders while the proposal id is the same, so the edits and the edit mode survive a
// redraw. A payload that cannot be read shows a first-person sentence instead and sets
// controller.unreadable.
[[nodiscard]] DescribedPayloadKind storyProjectProposalKind();
