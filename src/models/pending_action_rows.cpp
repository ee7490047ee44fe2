#include "models/pending_action_rows.h"

#include "models/pending_action_record.h"
#include "models/pending_action_texts.h"
#include "utils/relative_time.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace PendingActionRows {

namespace {

namespace R = PendingActionRecord;

const QString kDot = QStringLiteral(" · ");
const QString kArrow = QStringLiteral(" → ");

QString rowsJoined(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            kept.append(part);
        }
    }
    return kept.join(separator);
}

QString rowsQuoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool rowsPresent(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return false;
    }
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

QString rowsFirst(const Json& object, std::initializer_list<const char*> keys)
{
    return R::firstPresent(object, keys).value_or(QString());
}

QString rowsCut80(const QString& text)
{
    return text.size() > 80 ? text.left(80) + QStringLiteral("…") : text;
}

QString rowsAmount(const QString& currency, const Json& object, const char* key)
{
    const QString amount = R::text(object, key);
    return currency == QLatin1String("USD") ? QStringLiteral("$") + amount
                                            : currency + QLatin1Char(' ') + amount;
}

QString rowsShiftText(const Json& payload)
{
    const QString kind = R::text(payload, "kind");
    if (kind == QLatin1String("within-campaign")) {
        const Json within = R::objectAt(payload, "withinCampaign");
        const auto shifts = within.find("shifts");
        const qsizetype n =
            shifts != within.end() && shifts->is_array() ? qsizetype(shifts->size()) : 0;
        return QString::number(n) + (n == 1 ? QStringLiteral(" ad set reallocated")
                                            : QStringLiteral(" ad sets reallocated"));
    }
    if (kind == QLatin1String("cross-campaign")) {
        const auto cross = payload.find("crossCampaign");
        if (cross == payload.end() || !cross->is_object()) {
            return QStringLiteral("Cross-campaign shift");
        }
        const auto from = cross->find("from");
        const auto to = cross->find("to");
        if (from == cross->end() || !from->is_object() || to == cross->end() || !to->is_object()) {
            return QStringLiteral("Cross-campaign shift");
        }
        return QStringLiteral("Pull $") + R::text(*from, "currentDailyBudget") + kArrow +
               QStringLiteral("$") + R::text(*from, "proposedDailyBudget") +
               QStringLiteral(", send to $") + R::text(*to, "currentDailyBudget") + kArrow +
               QStringLiteral("$") + R::text(*to, "proposedDailyBudget");
    }
    return {};
}

Projection rowsProject(const QString& type, const Json& record, const Json& p)
{
    using I = Icon;
    if (type == QLatin1String("DM_REPLY")) {
        const QString contact = R::text(p, "contactDisplay");
        const QString preview = R::text(p, "inboundPreview");
        QString first;
        if (!contact.isEmpty()) {
            first =
                preview.isEmpty() ? contact : contact + QStringLiteral(": ") + rowsQuoted(preview);
        } else if (!preview.isEmpty()) {
            first = rowsQuoted(preview);
        }
        return {I::send, QStringLiteral("Direct message"),
                rowsJoined({first, R::text(p, "draftText")}, QStringLiteral("\n"))};
    }
    if (type == QLatin1String("REVIEW_REPLY")) {
        return {I::star, QStringLiteral("Reply to a review"),
                rowsFirst(p, {"draftReplyText", "replyText", "reviewBody", "body"})};
    }
    if (type == QLatin1String("EMAIL_REPLY")) {
        return {I::mail, QStringLiteral("Email reply"),
                rowsFirst(p, {"draftReplyText", "draftText"})};
    }
    if (type == QLatin1String("SEQUENCE_STEP")) {
        const QString contact = R::text(p, "contactDisplay");
        const QString subject = R::text(p, "subject");
        QString first = subject;
        if (!contact.isEmpty()) {
            first =
                subject.isEmpty() ? contact : contact + QStringLiteral(": ") + rowsQuoted(subject);
        }
        return {I::mail, QStringLiteral("Outbound email"),
                rowsJoined({first, R::text(p, "draftBody")}, QStringLiteral("\n"))};
    }
    if (type == QLatin1String("AD_SPEND_CHANGE")) {
        QString summary;
        if (rowsPresent(p, "currentDailyBudget") && rowsPresent(p, "proposedDailyBudget")) {
            QString currency = R::text(p, "currency").toUpper();
            if (currency.isEmpty()) {
                currency = QStringLiteral("USD");
            }
            const QString change = rowsAmount(currency, p, "currentDailyBudget") + kArrow +
                                   rowsAmount(currency, p, "proposedDailyBudget") +
                                   QStringLiteral("/day");
            summary = rowsJoined(
                {adPlatformLabel(R::text(p, "platform"), QStringLiteral("Ad spend change")),
                 R::text(p, "adAccountName"), change},
                kDot);
        } else {
            summary = R::text(record, "reason");
        }
        return {I::target, QStringLiteral("Ad spend change"), summary};
    }
    if (type == QLatin1String("BUDGET_SHIFT")) {
        return {I::target, QStringLiteral("Budget shift"),
                rowsJoined({adPlatformLabel(R::text(p, "platform"), QStringLiteral("Budget shift")),
                            R::text(p, "adAccountName"), rowsShiftText(p)},
                           kDot)};
    }
    if (type == QLatin1String("GENERIC")) {
        return {I::check, QStringLiteral("Action requested"), R::text(record, "reason")};
    }
    if (type == QLatin1String("DECISION_SETUP") || type == QLatin1String("MANDATE_SETUP")) {
        return {I::eye, QStringLiteral("Set up a watching rule"),
                rowsFirst(p, {"name", "condition", "description"})};
    }
    if (type == QLatin1String("DECISION_DRAFT")) {
        if (R::text(p, "phase") == QLatin1String("options")) {
            return {I::decisionDraft, QStringLiteral("Needs your direction"),
                    rowsCut80(rowsFirst(p, {"situation", "actionProse"}))};
        }
        return {I::decisionDraft, QStringLiteral("Draft ready for your review"),
                rowsCut80(R::text(p, "draftBody"))};
    }
    if (type == QLatin1String("VENDOR_RECONNECT")) {
        const QString slug = R::text(p, "providerSlug");
        return {I::plug,
                QStringLiteral("Reconnect ") +
                    (slug.isEmpty() ? QStringLiteral("this account") : humanizeSlug(slug)),
                QStringLiteral("I'm watching this account but can't reach it right now. Tap to "
                               "reconnect from settings.")};
    }
    if (type == QLatin1String("SUBJECT_SETUP")) {
        const QString category = R::text(p, "category");
        QString summary = rowsFirst(p, {"proposedName", "name"});
        if (!category.isEmpty()) {
            summary += kDot + category;
        }
        return {I::person, QStringLiteral("Track a new person or topic"), summary};
    }
    if (type == QLatin1String("PLAYBOOK_ATTACH")) {
        return {I::document, QStringLiteral("Attach a playbook"), rowsFirst(p, {"title", "tag"})};
    }
    const auto reasonElseTitle = [&] {
        return R::firstPresent(record, {"reason"}).value_or(R::text(p, "title"));
    };
    if (type == QLatin1String("CALENDAR_RSVP")) {
        return {I::calendar, QStringLiteral("Calendar invite reply"), reasonElseTitle()};
    }
    if (type == QLatin1String("CALENDAR_PROPOSE_NEW_TIME")) {
        return {I::calendar, QStringLiteral("Propose a new time"), reasonElseTitle()};
    }
    if (type == QLatin1String("CALENDAR_CONFLICT")) {
        return {I::calendar, QStringLiteral("Calendar conflict"), reasonElseTitle()};
    }
    if (type == QLatin1String("CALENDAR_CREATE")) {
        return {I::calendar, QStringLiteral("New calendar event"), R::text(p, "title")};
    }
    if (type == QLatin1String("CALENDAR_UPDATE")) {
        return {I::calendar, QStringLiteral("Update a calendar event"), R::text(p, "title")};
    }
    if (type == QLatin1String("CALENDAR_DELETE")) {
        return {I::calendar, QStringLiteral("Remove a calendar event"), R::text(p, "title")};
    }
    if (type == QLatin1String("MEMORY_CAPTURE")) {
        QString summary;
        const auto captures = p.find("captures");
        if (captures != p.end() && captures->is_array() && !captures->empty() &&
            captures->front().is_object()) {
            summary = rowsFirst(captures->front(), {"content", "title"});
            if (captures->size() > 1) {
                summary += QStringLiteral(" (+") + QString::number(captures->size() - 1) +
                           QStringLiteral(" more)");
            }
        }
        return {I::document, QStringLiteral("Worth remembering?"), summary};
    }
    if (type == QLatin1String("AD_HOC_TASK")) {
        return {I::check, R::firstPresent(p, {"title"}).value_or(QStringLiteral("A task for you")),
                R::text(p, "body")};
    }
    if (type == QLatin1String("AGENT_INTERRUPT")) {
        return {I::pause, QStringLiteral("Approval needed"),
                R::firstPresent(p, {"summary"})
                    .value_or(QStringLiteral("Keld paused an automatic action for your approval"))};
    }
    QString summary;
    if (const auto content = record.find("content");
        content != record.end() && content->is_object()) {
        summary = rowsFirst(*content, {"text", "caption"});
    }
    return {I::send, QStringLiteral("Broadcast post"), summary};
}

void rowsLowerText(const Json& object, const char* key, QStringList& parts)
{
    if (rowsPresent(object, key)) {
        parts.append(R::text(object, key).toLower());
    }
}

} // namespace

Projection project(const QString& actionType, const Json& record)
{
    if (actionType == QLatin1String("COMMENT_REPLY")) {
        return {};
    }
    return rowsProject(actionType, record, R::payload(record));
}

QString humanizeSlug(const QString& slug)
{
    static const QRegularExpression separators(QStringLiteral("[_-]+"));
    QStringList words;
    for (const QString& piece : slug.split(separators, Qt::SkipEmptyParts)) {
        words.append(piece.left(1).toUpper() + piece.mid(1).toLower());
    }
    return words.join(QLatin1Char(' '));
}

QString adPlatformLabel(const QString& code, const QString& fallback)
{
    if (code == QLatin1String("META")) {
        return QStringLiteral("Meta Ads");
    }
    if (code == QLatin1String("GOOGLE")) {
        return QStringLiteral("Google Ads");
    }
    if (code == QLatin1String("LINKEDIN")) {
        return QStringLiteral("LinkedIn Ads");
    }
    if (code == QLatin1String("SNAPCHAT")) {
        return QStringLiteral("Snapchat Ads");
    }
    if (code == QLatin1String("TIKTOK")) {
        return QStringLiteral("TikTok Ads");
    }
    return fallback;
}

QString formatDate(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    const std::optional<Timestamp> parsed = Timestamp::parseIso8601(text);
    if (!parsed) {
        return text;
    }
    const qint64 ageSeconds =
        (Timestamp::now().toMicrosSinceEpoch() - parsed->toMicrosSinceEpoch()) / 1000000;
    if (ageSeconds < 60) {
        return QStringLiteral("Just now");
    }
    if (std::optional<QString> ago = agoWithinDays(ageSeconds, 7)) {
        return *ago;
    }
    // The date as written: UTC for a time with a zone, local for one without.
    const QDate date = parsed->toQDateTime().date();
    return QString::number(date.day()) + QLatin1Char('/') + QString::number(date.month()) +
           QLatin1Char('/') + QString::number(date.year());
}

QString idOf(const Json& record)
{
    return R::text(record, "id");
}

bool isCritical(const Json& record)
{
    return R::text(R::payload(record), "criticality").toUpper() == QLatin1String("CRITICAL");
}

bool isTerminal(const Json& record)
{
    const QString status = R::text(record, "status").toUpper();
    return !status.isEmpty() && status != QLatin1String("PENDING");
}

std::optional<Timestamp> tryParseDate(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return Timestamp::parseIso8601(text);
}

bool needsChannelChoice(const Json& record)
{
    return R::actionType(record) == QLatin1String("DECISION_DRAFT") &&
           R::text(R::payload(record), "phase") == QLatin1String("options");
}

QString platformOf(const Json& record)
{
    if (rowsPresent(record, "platform")) {
        return R::text(record, "platform");
    }
    return R::text(R::payload(record), "platform");
}

std::optional<Timestamp> EngagementGroup::mostRecentCreatedAt() const
{
    std::optional<Timestamp> latest;
    for (const Json& item : items) {
        const std::optional<Timestamp> time = tryParseDate(R::text(item, "createdAt"));
        if (time && (!latest || *time > *latest)) {
            latest = time;
        }
    }
    return latest;
}

bool EngagementGroup::isCritical() const
{
    for (const Json& item : items) {
        if (PendingActionRows::isCritical(item)) {
            return true;
        }
    }
    return false;
}

QStringList EngagementGroup::ids() const
{
    return idsOf(items);
}

QList<EngagementGroup> engagementGroups(const QList<Json>& commentReplies)
{
    QList<EngagementGroup> groups;
    for (const Json& record : commentReplies) {
        const QString id = idOf(record);
        if (id.isEmpty()) {
            continue;
        }
        const QString parent = R::text(R::payload(record), "parentPostId");
        const QString key = parent.isEmpty() ? QStringLiteral("row:") + id
                                             : platformOf(record) + QStringLiteral("::") + parent;
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const EngagementGroup& g) { return g.key == key; });
        if (found == groups.end()) {
            groups.append(EngagementGroup{key, {record}});
        } else {
            found->items.append(record);
        }
    }
    // Oldest first; a member without a time stays where it is. An insertion sort, because
    // "either has no time" is not an ordering a library sort may rely on.
    for (EngagementGroup& group : groups) {
        QList<Json>& members = group.items;
        for (qsizetype i = 1; i < members.size(); ++i) {
            const std::optional<Timestamp> time = tryParseDate(R::text(members[i], "createdAt"));
            if (!time) {
                continue;
            }
            qsizetype j = i;
            while (j > 0) {
                const std::optional<Timestamp> before =
                    tryParseDate(R::text(members[j - 1], "createdAt"));
                if (!before || *before <= *time) {
                    break;
                }
                members.swapItemsAt(j - 1, j);
                --j;
            }
        }
    }
    return groups;
}

QList<ReviewRow> renderRows(const QList<Json>& items)
{
    QList<Json> comments;
    QList<Json> cards;
    for (const Json& item : items) {
        (R::actionType(item) == QLatin1String("COMMENT_REPLY") ? comments : cards).append(item);
    }
    QList<ReviewRow> rows;
    for (EngagementGroup& group : engagementGroups(comments)) {
        ReviewRow row;
        row.isGroup = true;
        row.isCritical = group.isCritical();
        row.sortDate = group.mostRecentCreatedAt();
        row.group = std::move(group);
        rows.append(std::move(row));
    }
    for (const Json& card : cards) {
        ReviewRow row;
        row.item = card;
        row.isCritical = isCritical(card);
        row.sortDate = tryParseDate(R::text(card, "createdAt"));
        rows.append(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ReviewRow& a, const ReviewRow& b) {
        if (a.isCritical != b.isCritical) {
            return a.isCritical;
        }
        if (a.sortDate.has_value() != b.sortDate.has_value()) {
            return a.sortDate.has_value();
        }
        return a.sortDate && *a.sortDate > *b.sortDate;
    });
    return rows;
}

PostPreview postPreview(const EngagementGroup& group)
{
    PostPreview out;
    for (const Json& item : group.items) {
        const Json payload = R::payload(item);
        if (out.text.isEmpty()) {
            out.text = R::text(payload, "parentPostText");
        }
        if (out.url.isEmpty()) {
            out.url = R::text(payload, "parentPostUrl");
        }
    }
    return out;
}

QString groupCountLine(const EngagementGroup& group)
{
    const qsizetype n = group.items.size();
    QString line =
        QString::number(n) + (n == 1 ? QStringLiteral(" comment") : QStringLiteral(" comments"));
    if (const std::optional<Timestamp> time = group.mostRecentCreatedAt()) {
        line += kDot + formatDate(time->toIso8601());
    }
    return line;
}

QString threadAuthorLine(const Json& record)
{
    const Json payload = R::payload(record);
    return PendingActionTexts::commentAuthorLine(R::text(payload, "commentAuthorName"),
                                                 R::text(payload, "commentAuthorHandle"));
}

QList<Json> searchFiltered(const QList<Json>& items, const QString& query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) {
        return items;
    }
    QList<Json> out;
    for (const Json& item : items) {
        QStringList parts;
        rowsLowerText(item, "actionType", parts);
        rowsLowerText(item, "platform", parts);
        if (const auto payload = item.find("payload");
            payload != item.end() && payload->is_object()) {
            for (const char* key :
                 {"draftText", "commentText", "commentAuthorName", "subject", "parentPostText"}) {
                rowsLowerText(*payload, key, parts);
            }
        }
        if (parts.join(QLatin1Char(' ')).contains(needle)) {
            out.append(item);
        }
    }
    return out;
}

QStringList idsOf(const QList<Json>& records)
{
    QStringList ids;
    for (const Json& record : records) {
        const QString id = idOf(record);
        if (!id.isEmpty()) {
            ids.append(id);
        }
    }
    return ids;
}

Json bulkResultData(const Json& body)
{
    if (body.is_object()) {
        const auto data = body.find("data");
        if (data != body.end() && data->is_object()) {
            return *data;
        }
    }
    return Json::object();
}

BulkOutcome bulkOutcome(const Json& data, const QString& verb, const char* doneKey)
{
    const auto lengthOf = [&](const char* key) -> qsizetype {
        const auto it = data.find(key);
        return it != data.end() && it->is_array() ? qsizetype(it->size()) : 0;
    };
    const qsizetype done = lengthOf(doneKey);
    const qsizetype notDone = lengthOf("skippedActionIds") + lengthOf("permissionDeniedIds") +
                              lengthOf("failedActionIds");
    if (done == 0 && notDone == 0) {
        return {QStringLiteral("Nothing to do"),
                QStringLiteral("I couldn't find anything to act on."), ToastVariant::warning};
    }
    QStringList parts;
    if (done > 0) {
        parts.append(QString::number(done) +
                     (done == 1 ? QStringLiteral(" item ") : QStringLiteral(" items ")) + verb);
    }
    if (notDone > 0) {
        parts.append(QString::number(notDone) + QStringLiteral(" could not be ") + verb);
    }
    const ToastVariant variant = done == 0      ? ToastVariant::error
                                 : notDone == 0 ? ToastVariant::success
                                                : ToastVariant::warning;
    return {parts.join(QStringLiteral(", ")), {}, variant};
}

std::optional<Confirmation> approveAllConfirmation(int count, bool hasMore)
{
    if (count <= kBulkConfirmAbove) {
        return std::nullopt;
    }
    const QString n = QString::number(count);
    return Confirmation{
        QStringLiteral("Approve all loaded items?"),
        hasMore
            ? QStringLiteral("This approves the ") + n +
                  QStringLiteral(" items currently loaded. Items on later pages won't be "
                                 "included.")
            : QStringLiteral("This approves all ") + n + QStringLiteral(" items waiting on you."),
        QStringLiteral("Approve all")};
}

std::optional<Confirmation> approveSelectedConfirmation(int count)
{
    if (count <= kBulkConfirmAbove) {
        return std::nullopt;
    }
    const QString n = QString::number(count);
    return Confirmation{QStringLiteral("Approve ") + n + QStringLiteral(" items?"),
                        QStringLiteral("This approves all ") + n +
                            QStringLiteral(" selected items."),
                        QStringLiteral("Approve selected")};
}

Confirmation declineAllConfirmation(int count)
{
    return {QStringLiteral("Decline all loaded items?"),
            QStringLiteral("This declines the ") + QString::number(count) +
                QStringLiteral(" items currently loaded. This can't be undone."),
            QStringLiteral("Decline all"), true};
}

Confirmation approveGroupConfirmation(int count)
{
    const QString n = QString::number(count);
    const QString noun = count == 1 ? QStringLiteral("reply") : QStringLiteral("replies");
    return {QStringLiteral("Approve all ") + n + QLatin1Char(' ') + noun +
                QStringLiteral(" on this post?"),
            QStringLiteral("This sends all ") + n + QStringLiteral(" drafted ") + noun +
                QStringLiteral(" under this post."),
            QStringLiteral("Approve all")};
}

} // namespace PendingActionRows
