#pragma once

#include "widgets/pending_action/pending_action_content_inputs.h"
#include "widgets/pending_action/pending_action_parts.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The builders of the typed contents, each a column for the record of its inputs.
namespace PendingActionContents {

using Json = nlohmann::ordered_json;

[[nodiscard]] QWidget* broadcastPost(const PendingActionContentInputs& inputs);
// The manual-posting block: "Copy Text" (when there is text to copy), the extra controls, the
// "Open <channel>" button (when asked for), the instruction and "Decline" / "Mark as posted".
[[nodiscard]] QWidget* manualSendActions(const PendingActionContentInputs& inputs,
                                         const QString& instruction, const QString& copyText,
                                         const QList<QWidget*>& extras,
                                         std::function<void()> decline,
                                         std::function<void()> markPosted, bool showOpenPlatform);
// The channel's own icon in `color`, or a generic channel icon.
[[nodiscard]] QWidget* platformGlyph(const QString& platform, PendingActionParts::ColorSource color,
                                     double size);

[[nodiscard]] QWidget* calendarAction(const PendingActionContentInputs& inputs,
                                      const QString& type);
[[nodiscard]] QWidget* calendarRsvp(const PendingActionContentInputs& inputs, const QString& type);
[[nodiscard]] QWidget* calendarConflict(const PendingActionContentInputs& inputs);

[[nodiscard]] QWidget* budgetShift(const PendingActionContentInputs& inputs);
[[nodiscard]] QWidget* adSpendChange(const PendingActionContentInputs& inputs);

[[nodiscard]] QWidget* agentInterrupt(const PendingActionContentInputs& inputs);
[[nodiscard]] QWidget* generic(const PendingActionContentInputs& inputs);

[[nodiscard]] QWidget* emailReply(const PendingActionContentInputs& inputs);
[[nodiscard]] QWidget* reviewReply(const PendingActionContentInputs& inputs);
[[nodiscard]] QWidget* dmReply(const PendingActionContentInputs& inputs);
[[nodiscard]] QWidget* commentReply(const PendingActionContentInputs& inputs);

// "Who I'll send to" with a row per recipient, and approve all, approve selected or decline all.
[[nodiscard]] QWidget* recipients(const PendingActionContentInputs& inputs);

} // namespace PendingActionContents
