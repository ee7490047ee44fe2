#pragma once

#include "models/toast_variant.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// How the queue and its review list show pending actions without opening them: the icon, title
// and summary of each action type, the age texts, the grouping of comment replies under their
// post, the order of the rows, the search over loaded items and the texts of the bulk
// decisions. Pure functions over the records as the list call returns them.
namespace PendingActionRows {

using Json = nlohmann::ordered_json;

// The glyph of a row; several types share one.
enum class Icon {
    none,
    send,
    star,
    mail,
    target,
    check,
    eye,
    decisionDraft,
    plug,
    person,
    document,
    calendar,
    pause,
};

struct Projection {
    Icon icon = Icon::none;
    QString title;
    // May be empty and may hold line breaks.
    QString summary;
    friend bool operator==(const Projection&, const Projection&) = default;
};

// The icon, title and summary of a record of `actionType` (upper case; "BROADCAST_POST" when the
// record has none). "COMMENT_REPLY" is never projected: it gives an empty projection.
[[nodiscard]] Projection project(const QString& actionType, const Json& record);
// "provider_slug-name" gives "Provider Slug Name".
[[nodiscard]] QString humanizeSlug(const QString& slug);
// "Meta Ads" for exactly "META" (and Google, LinkedIn, Snapchat, TikTok); else the fallback.
[[nodiscard]] QString adPlatformLabel(const QString& code, const QString& fallback);
// "Just now", "5m ago", "3h ago", "2d ago", from 7 days "5/3/2025"; empty for empty text; a
// text that does not parse unchanged. Reads the clock.
[[nodiscard]] QString formatDate(const QString& text);

// The record's "id" as text, empty when absent.
[[nodiscard]] QString idOf(const Json& record);
// The payload's "criticality" in upper case is "CRITICAL".
[[nodiscard]] bool isCritical(const Json& record);
// "status" in upper case is non-empty and not "PENDING": no decision buttons.
[[nodiscard]] bool isTerminal(const Json& record);
// Empty or unparsable text gives nothing.
[[nodiscard]] std::optional<Timestamp> tryParseDate(const QString& text);
// A "DECISION_DRAFT" still waiting for its channel: its primary button is "Choose reply".
[[nodiscard]] bool needsChannelChoice(const Json& record);
// The channel of a record: "platform", else the payload's "platform", else empty.
[[nodiscard]] QString platformOf(const Json& record);

// The comment replies under one post ("<platform>::<parentPostId>"), or a reply without a post
// alone ("row:<id>"). Members oldest first.
struct EngagementGroup {
    QString key;
    QList<Json> items;
    [[nodiscard]] std::optional<Timestamp> mostRecentCreatedAt() const;
    [[nodiscard]] bool isCritical() const;
    // The ids of the members that have one, in member order.
    [[nodiscard]] QStringList ids() const;
};

// One row of the review list: a card of one record, or a group of comment replies.
struct ReviewRow {
    bool isGroup = false;
    Json item;
    EngagementGroup group;
    bool isCritical = false;
    std::optional<Timestamp> sortDate;
};

// The groups of the "COMMENT_REPLY" records, in the order their keys first appear; replies
// without an id are dropped.
[[nodiscard]] QList<EngagementGroup> engagementGroups(const QList<Json>& commentReplies);
// The groups then the other records as cards, sorted: critical first, then timed before
// untimed, newer first. Ties keep that order.
[[nodiscard]] QList<ReviewRow> renderRows(const QList<Json>& items);

// The header of a group card: the first non-empty "parentPostText" and "parentPostUrl".
struct PostPreview {
    QString text;
    QString url;
};
[[nodiscard]] PostPreview postPreview(const EngagementGroup& group);
// "3 comments · 2h ago" (the age only when the group has a time).
[[nodiscard]] QString groupCountLine(const EngagementGroup& group);
// The author line of a threaded row: the name, "· @handle" unless the handle repeats the name
// or is digits only.
[[nodiscard]] QString threadAuthorLine(const Json& record);

// The items a search keeps, in order: the trimmed, lower-cased query must be part of the
// item's "actionType", "platform" and payload texts ("draftText", "commentText",
// "commentAuthorName", "subject", "parentPostText") joined by blanks. An empty query keeps all.
[[nodiscard]] QList<Json> searchFiltered(const QList<Json>& items, const QString& query);

// The ids of the records that have one, in record order.
[[nodiscard]] QStringList idsOf(const QList<Json>& records);

// The reply "data" of a bulk call: a copy of "data" when the body is an object holding an
// object there, else an empty object.
[[nodiscard]] Json bulkResultData(const Json& body);
struct BulkOutcome {
    QString title;
    // Only the title is shown.
    QString message;
    ToastVariant variant = ToastVariant::success;
    friend bool operator==(const BulkOutcome&, const BulkOutcome&) = default;
};
// "2 items sent, 1 could not be sent" and its tone, "Nothing to do" when nothing was counted.
[[nodiscard]] BulkOutcome bulkOutcome(const Json& data, const QString& verb, const char* doneKey);

// The confirmation texts of the bulk decisions.
struct Confirmation {
    QString title;
    QString body;
    QString confirmLabel;
    // An act that cannot be undone: the dialog opens on Cancel.
    bool destructive = false;
};
// Approving more than 20 loaded items (nothing at 20 or fewer).
[[nodiscard]] std::optional<Confirmation> approveAllConfirmation(int count, bool hasMore);
[[nodiscard]] std::optional<Confirmation> approveSelectedConfirmation(int count);
[[nodiscard]] Confirmation declineAllConfirmation(int count);
[[nodiscard]] Confirmation approveGroupConfirmation(int count);

inline constexpr int kBulkConfirmAbove = 20;

} // namespace PendingActionRows
