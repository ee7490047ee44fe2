#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;
struct HitlPayloadController;

// The batch a broadcast answer names: "sagaId" of the metadata "payload" when that is a map, or
// of its first entry when it is a non-empty list whose first entry is a map; none otherwise.
[[nodiscard]] std::optional<QString> extractBroadcastSagaId(const Message& message);

// The body of a broadcast batch: a BroadcastBatchApprovalCardBody, or, when the payload cannot
// be read, a first-person sentence (and controller.unreadable). Keeps nothing in the controller.
QWidget* renderBroadcastBatchApprovalBody(QWidget* context, const Message& message,
                                          HitlPayloadController& controller);

// "release-broadcast-v1" for the batch (its saga id, or the empty text), scope "remainder".
std::shared_ptr<const ChatResumeEvent>
composeBroadcastBatchApprovalConfirmEvent(QWidget* context, const Message& message,
                                          HitlPayloadController& controller);
// "cancel-broadcast-v1" for the batch, by the same saga id rule.
std::shared_ptr<const ChatResumeEvent>
composeBroadcastBatchApprovalCancelEvent(QWidget* context, const Message& message,
                                         HitlPayloadController& controller);
