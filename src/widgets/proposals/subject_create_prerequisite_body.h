#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"

#include <memory>

class SubjectCreatePrerequisiteCardState;
class QWidget;
struct HitlPayloadController;

// The subject create prerequisite's record in an interrupt card's controller: the one card state,
// kept across renders so the typed name and the chosen kind survive a redraw.
struct SubjectCreatePrerequisiteControllerState {
    std::shared_ptr<SubjectCreatePrerequisiteCardState> state;
};

// The body of "subject-create-prerequisite-v1": a SubjectCreatePrerequisiteCard of the payload
// object, or, when the payload is not an object, a first-person sentence; the
// card still offers its answers, and approving sends no edited payload.
QWidget* renderSubjectCreatePrerequisiteBody(QWidget* context, const Message& message,
                                             HitlPayloadController& controller);

// "confirm-prerequisite-v1" with the card's edited payload while a card shows the state;
// without one, the proposal id only.
std::shared_ptr<const ChatResumeEvent>
composeSubjectCreatePrerequisiteConfirmEvent(QWidget* context, const Message& message,
                                             HitlPayloadController& controller);
