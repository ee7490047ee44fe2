#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The readings of a multi-recipient pending action: who receives what, and the summary the
// service answers before everybody is approved at once. Pure functions.
namespace PendingRecipients {

using Json = nlohmann::ordered_json;

// Above this many recipients approving all asks first.
inline constexpr int kConfirmAbove = 20;

// The text form of "subjectId", else of "id", else empty. An empty key is never selected.
[[nodiscard]] QString keyOf(const Json& recipient);
// "name", else "subjectName", else the "subjectId" text, else "Recipient".
[[nodiscard]] QString displayName(const Json& recipient);
// The drafted text: "message", else "draftText".
[[nodiscard]] QString draftText(const Json& recipient);
[[nodiscard]] QString channel(const Json& recipient);
[[nodiscard]] bool isApproved(const Json& recipient);
// "3 recipients · 1 already approved".
[[nodiscard]] QString countLine(const QList<Json>& recipients);
// The keys of `selected` (in their order) that still belong to a listed recipient.
[[nodiscard]] QStringList currentSelection(const QStringList& selected,
                                           const QList<Json>& recipients);

// The summary of an accepted reply ("status" "success" or "success" true, with a "data"
// object); nothing otherwise.
struct Summary {
    std::optional<QString> hash;
    Json channelMix = Json::object();
    std::optional<qint64> totalCount;
};
[[nodiscard]] std::optional<Summary> summaryOf(const Json& body);
// The hash of any reply with a "data" object (the envelope is not checked).
[[nodiscard]] std::optional<QString> hashOf(const Json& body);
// "12 EMAIL · 3 WHATSAPP": the entries whose value is a number above 0, in order.
[[nodiscard]] QString formatChannelMix(const Json& mix);
// "I'm about to send to 21 recipients. Once approved, it goes out."
[[nodiscard]] QString confirmSentence(qint64 total);

} // namespace PendingRecipients
