#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"

#include <memory>

class QWidget;
struct HitlPayloadController;

// The body of "source-adapter-prerequisite-v1": a SourceAdapterPrerequisiteCard of the payload
// object, or, when the payload is not an object, a first-person sentence; the
// card still offers its answers, and approving sends no edited payload.
QWidget* renderSourceAdapterPrerequisiteBody(QWidget* context, const Message& message,
                                             HitlPayloadController& controller);

// "confirm-prerequisite-v1" with the card's edited payload while a card shows the state;
// without one, the proposal id only.
std::shared_ptr<const ChatResumeEvent>
composeSourceAdapterPrerequisiteConfirmEvent(QWidget* context, const Message& message,
                                             HitlPayloadController& controller);
