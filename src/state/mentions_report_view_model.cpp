#include "state/mentions_report_view_model.h"

#include "models/lenient_number.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QList<std::pair<QString, qint64>> mentionsIntMap(const Json* value)
{
    QList<std::pair<QString, qint64>> map;
    if (!value || !value->is_object()) {
        return map;
    }
    for (const auto& item : value->items()) {
        if (const std::optional<qint64> count = LenientNumber::whole(&item.value())) {
            map.append({QString::fromStdString(item.key()), *count});
        }
    }
    return map;
}

// Text that is not empty, else nothing; never throws.
std::optional<QString> mentionsNonEmptyText(const Json& json, const char* key)
{
    const std::optional<QString> text = JsonRead::lenientText(json, key);
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> mentionsNonBlankText(const Json& json, const char* key)
{
    const std::optional<QString> text = JsonRead::lenientText(json, key);
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> mentionsLowerText(const Json& json, const char* key)
{
    const std::optional<QString> text = JsonRead::lenientText(json, key);
    if (!text) {
        return std::nullopt;
    }
    return text->toLower();
}

std::optional<Timestamp> mentionsTime(const Json& json, const char* key)
{
    const std::optional<QString> text = mentionsNonEmptyText(json, key);
    return text ? Timestamp::parseIso8601(*text) : std::nullopt;
}

} // namespace

MentionsCounters MentionsCounters::fromJson(const Json& json)
{
    return {mentionsIntMap(JsonRead::find(json, "byType")),
            mentionsIntMap(JsonRead::find(json, "bySentiment")),
            LenientNumber::whole(JsonRead::find(json, "urgent")).value_or(0)};
}

MentionsSynthesis MentionsSynthesis::fromLiveSynthesis(const Json& value)
{
    if (!value.is_object()) {
        return {};
    }
    MentionsSynthesis synthesis;
    const Json* analysis = JsonRead::lenientObject(value, "aiAnalysis");
    synthesis.executiveSummary = mentionsNonEmptyText(value, "executiveSummary");
    if (!synthesis.executiveSummary && analysis) {
        synthesis.executiveSummary = mentionsNonEmptyText(*analysis, "executiveSummary");
    }
    if (analysis) {
        if (const Json* counters = JsonRead::lenientObject(*analysis, "counters")) {
            synthesis.counters = MentionsCounters::fromJson(*counters);
        }
    }
    synthesis.composedAt = mentionsTime(value, "composedAt");
    return synthesis;
}

MentionsSynthesis MentionsSynthesis::fromReportAiAnalysis(const Json& value)
{
    if (!value.is_object()) {
        return {};
    }
    MentionsSynthesis synthesis;
    synthesis.executiveSummary = mentionsNonEmptyText(value, "executiveSummary");
    if (const Json* counters = JsonRead::lenientObject(value, "counters")) {
        synthesis.counters = MentionsCounters::fromJson(*counters);
    }
    return synthesis;
}

MentionRowItem MentionRowItem::fromLiveJson(const Json& json)
{
    MentionRowItem row;
    row.platform = JsonRead::lenientText(json, "platform").value_or(QString());
    row.id = mentionsNonEmptyText(json, "id");
    row.title = mentionsNonBlankText(json, "title");
    row.snippet = mentionsNonBlankText(json, "snippet");
    row.sentiment = mentionsLowerText(json, "sentiment");
    row.sourceUrl = mentionsNonEmptyText(json, "sourceUrl");
    row.createdAt = mentionsTime(json, "createdAt");
    return row;
}

MentionRowItem MentionRowItem::fromReportJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    MentionRowItem row;
    row.platform = optionalText(json, "platform").value_or(QStringLiteral("news"));
    row.author = optionalText(json, "author").value_or(QStringLiteral("Unknown"));
    row.content = optionalText(json, "content").value_or(QString());
    if (const Json* assessment = lenientObject(json, "mentionCharacter")) {
        readNested("mentionCharacter", [&] {
            row.type = optionalText(*assessment, "type");
            row.relevanceScore = LenientNumber::whole(find(*assessment, "relevanceScore"));
            row.rationale = optionalText(*assessment, "rationale");
            row.sentiment = mentionsLowerText(*assessment, "sentiment");
        });
    }
    row.sourceUrl = mentionsNonEmptyText(json, "url");
    return row;
}

std::optional<QString> MentionRowItem::rowKey() const
{
    if (id) {
        return id;
    }
    return sourceUrl;
}
