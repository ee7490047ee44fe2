#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/story_project_proposal_payload_v1.h"

#include <QDate>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class QWidget;
struct HitlPayloadController;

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

// The body of a story project proposal: one card for the first proposal of
// the payload. Keeps the card state in `controller` across renders while the proposal id is the
// same, so the edits and the edit mode survive a redraw. A payload that cannot be read shows a
// first-person sentence instead and sets controller.unreadable.
QWidget* renderStoryProjectProposalBody(QWidget* context, const Message& message,
                                        HitlPayloadController& controller);

// "confirm-proposal-v1" with the proposal as the user left it (as read when its card is not
// shown); without a story project record in the controller the event carries the proposal id
// only.
std::shared_ptr<const ChatResumeEvent>
composeStoryProjectProposalConfirmEvent(QWidget* context, const Message& message,
                                        HitlPayloadController& controller);

// The payload item with a saved draft entry (the proposal as the confirm event sends it) laid
// over its fields; a cadence or date the entry leaves out was cleared and goes. The item as it
// is when the entry is of another proposal or the result cannot be read.
[[nodiscard]] nlohmann::ordered_json
restoreStoryProjectProposalEdits(const nlohmann::ordered_json& item,
                                 const nlohmann::ordered_json& saved);
