#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/subject_spec.h"
#include "widgets/proposals/batch_proposal_row.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct HitlPayloadController;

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

// The body of a subject proposal: one editable ProposalItemCard for a single subject, a
// keep-or-drop table for two or more. Keeps the card state (or the table's flags) in
// `controller` across renders, so edits survive a redraw. A payload with no readable subject
// shows a first-person sentence instead and sets controller.unreadable.
QWidget* renderSubjectProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller);

// Approve: the single subject as the user left it (as proposed when its card is not shown); a
// batch as proposed with the dropped rows, or "cancel-proposal-v1" when every row is dropped;
// the proposal id alone without a subject record in the controller.
std::shared_ptr<const ChatResumeEvent>
composeSubjectProposalConfirmEvent(QWidget* context, const Message& message,
                                   HitlPayloadController& controller);
