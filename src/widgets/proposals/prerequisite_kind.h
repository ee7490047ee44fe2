#pragma once

#include "models/cancel_prerequisite_event_v1.h"
#include "models/chat_payload_kind.h"
#include "models/confirm_prerequisite_event_v1.h"
#include "models/interrupt_payload.h"
#include "models/message.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_functions.h"
#include "widgets/proposals/prerequisite_card_parts.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <memory>

// What one prerequisite kind says about itself; renderPrerequisiteKind and
// composePrerequisiteKindConfirm do the rest for every kind: the card of the payload object,
// one card state kept across redraws (so a running connection and the user's picks survive)
// and given the payload as read now, and the confirm event with the edited payload while a
// card shows the state. A kind's card names its state as `State`.
struct PrerequisiteKindDescription {
    ChatPayloadKind kind;
    // The sentence shown, in the muted label style, when the payload is not an object, and its
    // object name. Approving still answers the run: it saves the plan without details, so the
    // controller is not marked unreadable.
    QString failureSentence;
    QString failureName;
};

// The prerequisite's record in an interrupt card's controller (by value in `kindState`).
template <class State> struct PrerequisiteKindRecord {
    std::shared_ptr<State> state;
};

// The body of a prerequisite shown by `Card`.
template <class Card>
QWidget* renderPrerequisiteKind(const PrerequisiteKindDescription& kind, QWidget* context,
                                const Message& message, HitlPayloadController& controller)
{
    using State = typename Card::State;
    const nlohmann::ordered_json* payload = PrerequisiteCardParts::payloadObject(message);
    if (!payload) {
        auto* text = new StyledTextLabel(kind.failureSentence, AppTheme::bodyMedium,
                                         LabelStyles::muted, context);
        text->setObjectName(kind.failureName);
        text->setAccessibleName(text->text());
        return text;
    }
    auto* record = std::any_cast<PrerequisiteKindRecord<State>>(&controller.kindState);
    if (!record || !record->state) {
        controller.kindState = PrerequisiteKindRecord<State>{std::make_shared<State>(*payload)};
        record = std::any_cast<PrerequisiteKindRecord<State>>(&controller.kindState);
    } else {
        record->state->setPayload(*payload);
    }
    return new Card(record->state, context);
}

// "confirm-prerequisite-v1" with the card's edited payload while a card shows the state;
// without one, the proposal id only.
template <class Card>
std::shared_ptr<const ChatResumeEvent>
composePrerequisiteKindConfirm(const Message& message, HitlPayloadController& controller)
{
    using State = typename Card::State;
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<PrerequisiteKindRecord<State>>(&controller.kindState);
    if (!record || !record->state || !record->state->isMounted()) {
        return std::make_shared<ConfirmPrerequisiteEventV1>(proposalId);
    }
    return std::make_shared<ConfirmPrerequisiteEventV1>(proposalId,
                                                        record->state->composeEditedPayload());
}

// "cancel-prerequisite-v1" with the message's proposal id.
[[nodiscard]] inline std::shared_ptr<const ChatResumeEvent>
composePrerequisiteCancelEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<CancelPrerequisiteEventV1>(payloadProposalId(message));
}

// The prerequisite kind shown by `Card` as the chat's registry serves it: its body is
// renderPrerequisiteKind's, its confirm event composePrerequisiteKindConfirm's and its cancel
// event composePrerequisiteCancelEvent's.
template <class Card>
[[nodiscard]] DescribedPayloadKind describedPrerequisiteKind(PrerequisiteKindDescription kind)
{
    const ChatPayloadKind payloadKind = kind.kind;
    return {payloadKind,
            {.render =
                 [kind = std::move(kind)](QWidget* context, const Message& message,
                                          HitlPayloadController& controller) {
                     return renderPrerequisiteKind<Card>(kind, context, message, controller);
                 },
             .confirmEvent =
                 [](QWidget*, const Message& message, HitlPayloadController& controller) {
                     return composePrerequisiteKindConfirm<Card>(message, controller);
                 },
             .cancelEvent = &composePrerequisiteCancelEvent}};
}
