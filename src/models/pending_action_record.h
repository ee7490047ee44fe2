#pragma once

#include "models/json_object.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Readers over one pending action as the service sends it: a JSON object kept as it came, read
// tolerantly (a missing text reads as the empty text, a missing or non-object payload as an
// empty object, a missing list as an empty list). Nothing here converts the record into a
// typed value; every screen reads the same map.
namespace PendingActionRecord {

using Json = nlohmann::ordered_json;

// The text form of a value as the screens print it: text unchanged, a whole number as its
// digits, any other number in its shortest form with ".0" after a whole value (5.0 stays "5.0"),
// true and false, "null" for an absent value, a list as "[a, b]" and an object as "{k: v, ...}"
// with the same form inside. A value nested too deeply prints as "…".
[[nodiscard]] QString textForm(const Json& value);
// The text form of the value under `key`, or the empty text when it is absent or null.
[[nodiscard]] QString text(const Json& object, const char* key);
// The text form under the first of `keys` whose value is present and not null.
[[nodiscard]] std::optional<QString> firstPresent(const Json& object,
                                                  std::initializer_list<const char*> keys);
// The object under `key`, or an empty object.
[[nodiscard]] Json objectAt(const Json& object, const char* key);
// The object elements of the list under `key`; other elements and a non-list give nothing.
[[nodiscard]] QList<Json> objectList(const Json& object, const char* key);

// "payload" when it is an object, else an empty object.
[[nodiscard]] Json payload(const Json& record);
// "actionType" in upper case, "BROADCAST_POST" when absent or null.
[[nodiscard]] QString actionType(const Json& record);
// "status" as stored (the empty text when absent).
[[nodiscard]] QString status(const Json& record);
// "APPROVED", "REJECTED" and "EXPIRED", compared exactly.
[[nodiscard]] bool isProcessedStatus(const QString& status);
[[nodiscard]] bool isProcessed(const Json& record);

// Which content shows the record, tested in this order.
enum class ContentKind {
    recipients,
    commentReply,
    dmReply,
    reviewReply,
    emailReply,
    generic,
    agentInterrupt,
    decisionDraft,
    adSpendChange,
    budgetShift,
    calendarRsvp,
    calendarConflict,
    calendarAction,
    broadcastPost,
};
[[nodiscard]] ContentKind contentKindOf(const Json& record);
// The object entries of the payload's "recipients" list.
[[nodiscard]] QList<Json> recipientObjects(const Json& record);

// The reply draft of a direct-message or comment reply (payload "draftText", the empty text
// when absent); nothing for every other type.
[[nodiscard]] std::optional<QString> replyDraft(const Json& record);
// The bottom composer is offered: a "DM_REPLY" or "COMMENT_REPLY" whose status in upper case is
// "PENDING", outside the WhatsApp template mode and without a non-empty "recipients" list.
[[nodiscard]] bool composerEligible(const Json& record);
// WhatsApp ("platform" in any case) with "messageMode" exactly "template-required".
[[nodiscard]] bool isWhatsappTemplateMode(const Json& payload);

// The assistant's view of the open action: "id" (the id the page was opened with), then
// "actionType", "platform", "status" and "title" when the record holds them, not null.
[[nodiscard]] JsonObject serialize(const QString& id, const Json& record);

// A copy of `record` whose "status", "payload" and "updatedAt" take the values of `data` that
// are present and not null; no other key of `data` is used.
[[nodiscard]] Json mergeRegenerated(const Json& record, const Json& data);

// The post of a broadcast: "content"."text" (else "caption") when "content" is an object,
// else "content" itself as text.
[[nodiscard]] QString contentText(const Json& record);
[[nodiscard]] QList<Json> mediaItems(const Json& record);
// Media whose "type" is exactly "IMAGE" / "VIDEO".
[[nodiscard]] QList<Json> imageItems(const Json& record);
[[nodiscard]] QList<Json> videoItems(const Json& record);
[[nodiscard]] QList<Json> documentItems(const Json& record);

// "platformConfig"."platformName", else "platform" in upper case, else "Platform".
[[nodiscard]] QString platformName(const Json& record);
// True only for "supportsApiPosting" exactly true.
[[nodiscard]] bool supportsApiPosting(const Json& record);
[[nodiscard]] std::optional<QString> platformWebUrl(const Json& record);
[[nodiscard]] std::optional<QString> platformAppScheme(const Json& record);

// "<who> is requesting your approval", "Approval requested" when nobody is named.
[[nodiscard]] QString broadcastTitle(const Json& record);
// The upper-case "action", "campaignName" and "status" that are not empty, joined by " • ".
[[nodiscard]] QString broadcastDetailLine(const Json& record);
// The "Mark as posted" instruction for the channel.
[[nodiscard]] QString manualPostInstruction(const Json& record);

} // namespace PendingActionRecord
