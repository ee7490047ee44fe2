#include "models/social_update.h"

#include "utils/clock.h"
#include "utils/json_read.h"

#include <QDateTime>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<const char*, 17> kSocialUpdateConsumedKeys{"url",
                                                                "title",
                                                                "story",
                                                                "publishedAt",
                                                                "published_at",
                                                                "isFresh",
                                                                "contentType",
                                                                "processingStatus",
                                                                "relevanceScore",
                                                                "relevanceReason",
                                                                "source",
                                                                "category",
                                                                "engagement",
                                                                "imageUrl",
                                                                "image_url",
                                                                "image",
                                                                "media_url"};

struct SocialPlatformRow {
    const char* word;
    const char* label;
    const char* slug;
};

constexpr std::array<SocialPlatformRow, 19> kSocialPlatformRows{{
    {"tweet", "X (Twitter)", "twitter"},
    {"twitter", "X (Twitter)", "twitter"},
    {"x", "X (Twitter)", "twitter"},
    {"twitter-trend", "X Trends", "twitter"},
    {"twitter_trend", "X Trends", "twitter"},
    {"post", "Facebook", "facebook"},
    {"facebook", "Facebook", "facebook"},
    {"facebook_post", "Facebook", "facebook"},
    {"meta_ad", "Meta Ads", "facebook"},
    {"instagram", "Instagram", "instagram"},
    {"instagram_post", "Instagram", "instagram"},
    {"linkedin", "LinkedIn", "linkedin"},
    {"linkedin_post", "LinkedIn", "linkedin"},
    {"youtube", "YouTube", "youtube"},
    {"youtube_video", "YouTube", "youtube"},
    {"reddit", "Reddit", "reddit"},
    {"reddit_post", "Reddit", "reddit"},
    {"news", "News", "newspaper"},
    {"newspaper", "News", "newspaper"},
}};

const char* const kSocialUpdateMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const SocialPlatformRow* socialPlatformRow(const QString& word)
{
    const QString lower = word.toLower();
    for (const SocialPlatformRow& row : kSocialPlatformRows) {
        if (row.word && lower == QLatin1String(row.word)) {
            return &row;
        }
    }
    return nullptr;
}

// The first key whose value is present (not null).
const Json* socialUpdateFirst(const Json& json, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const Json* value = JsonRead::find(json, key)) {
            return value;
        }
    }
    return nullptr;
}

std::optional<QString> socialUpdateText(const Json* value)
{
    if (!value) {
        return std::nullopt;
    }
    return JsonRead::textForm(*value);
}

std::optional<QString> socialUpdateText(const Json& json, const char* key)
{
    return JsonRead::anyAsText(json, key);
}

// Any present value's text form, trimmed; "" when absent. Never throws.
QString socialUpdateTrimmedText(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    if (!value) {
        return {};
    }
    return JsonRead::boundedTextForm(*value).value_or(QString()).trimmed();
}

bool socialUpdateLooksLikeUrl(const QString& text)
{
    static const QRegularExpression url(QStringLiteral("^https?://\\S+$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return url.match(text.trimmed()).hasMatch();
}

std::optional<QString> socialUpdateClean(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    static const QRegularExpression markup(QStringLiteral("<[a-z][^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty() || markup.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    return trimmed;
}

std::optional<QString> socialUpdateEntryText(const std::optional<JsonObject>& object,
                                             const char* key)
{
    if (!object) {
        return std::nullopt;
    }
    const Json* value = object->find(key);
    if (!value) {
        return std::nullopt;
    }
    return JsonRead::boundedTextForm(*value);
}

} // namespace

StoryDevelopment StoryDevelopment::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    StoryDevelopment development;
    development.id = socialUpdateText(json, "id").value_or(QString());
    development.title = socialUpdateText(json, "title").value_or(QString());
    development.contentType = socialUpdateText(json, "contentType").value_or(QString());
    development.source = socialUpdateText(json, "source");
    if (const std::optional<QString> published = socialUpdateText(json, "publishedAt")) {
        if (!published->isEmpty()) {
            development.publishedAt = Timestamp::parseIso8601(*published);
        }
    }
    return development;
}

QString StoryDevelopment::displayTitle() const
{
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty() && !socialUpdateLooksLikeUrl(trimmed)) {
        return trimmed;
    }
    if (source) {
        return *source;
    }
    return platformLabel();
}

QString StoryDevelopment::platformLabel() const
{
    if (const auto label = SocialUpdate::platformLabelFor(contentType)) {
        return *label;
    }
    return source.value_or(QStringLiteral("Article"));
}

std::optional<SpokenClaim> SpokenClaim::fromJson(const Json& json)
{
    SpokenClaim claim{socialUpdateTrimmedText(json, "speaker"),
                      socialUpdateTrimmedText(json, "text")};
    if (claim.speaker.isEmpty() || claim.text.isEmpty()) {
        return std::nullopt;
    }
    return claim;
}

std::optional<KeyMoment> KeyMoment::fromJson(const Json& json)
{
    const Json* start = JsonRead::find(json, "startSeconds");
    if (!start) {
        return std::nullopt;
    }
    std::optional<qint64> seconds;
    if (start->is_number_integer() && !start->is_number_unsigned()) {
        seconds = start->get<qint64>();
    } else if (start->is_number_unsigned()) {
        if (start->get<quint64>() <= quint64(std::numeric_limits<qint64>::max())) {
            seconds = qint64(start->get<quint64>());
        }
    } else if (start->is_number_float()) {
        const double number = start->get<double>();
        if (std::isfinite(number) && std::abs(number) < 9.2e18) {
            seconds = static_cast<qint64>(std::trunc(number));
        }
    } else {
        static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+$"));
        const QString text = JsonRead::boundedTextForm(*start).value_or(QString());
        if (decimal.match(text).hasMatch()) {
            bool ok = false;
            const qint64 parsed = text.toLongLong(&ok);
            if (ok) {
                seconds = parsed;
            }
        }
    }
    if (!seconds || *seconds < 0) {
        return std::nullopt;
    }
    KeyMoment moment{*seconds, socialUpdateTrimmedText(json, "title"),
                     socialUpdateTrimmedText(json, "summary")};
    if (moment.title.isEmpty() && moment.summary.isEmpty()) {
        return std::nullopt;
    }
    const QString speaker = socialUpdateTrimmedText(json, "speaker");
    if (!speaker.isEmpty()) {
        moment.speaker = speaker;
    }
    return moment;
}

QString KeyMoment::deepLink(const QString& videoUrl) const
{
    return videoUrl +
           (videoUrl.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) +
           QStringLiteral("t=") + QString::number(startSeconds);
}

QString KeyMoment::timestampLabel() const
{
    const qint64 hours = startSeconds / 3600;
    const qint64 minutes = (startSeconds % 3600) / 60;
    const qint64 seconds = startSeconds % 60;
    const auto twoDigits = [](qint64 value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    if (hours == 0) {
        return QString::number(minutes) + QLatin1Char(':') + twoDigits(seconds);
    }
    return QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(seconds);
}

SocialUpdate SocialUpdate::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    Fields f;
    if (const Json* id = socialUpdateFirst(json, {"id", "_id", "uuid"})) {
        f.id = textForm(*id);
    } else {
        f.id = QString::number(Clock::nowMillis());
        f.idIsFallback = true;
    }
    f.url = socialUpdateText(json, "url").value_or(QString());
    f.title = socialUpdateText(json, "title").value_or(QString());
    f.story =
        socialUpdateText(socialUpdateFirst(json, {"story", "content", "text"})).value_or(QString());
    if (const auto published =
            socialUpdateText(socialUpdateFirst(json, {"publishedAt", "published_at", "createdAt",
                                                      "created_at", "timestamp", "date"}))) {
        if (auto time = Timestamp::parseIso8601(*published)) {
            f.publishedAt = *time;
        }
    }
    f.isFresh = trueOnlyFlag(json, "isFresh");
    f.platformWord =
        socialUpdateText(socialUpdateFirst(json, {"contentType", "type", "platform", "source"}));
    f.contentType = contentTypeFromWire(f.platformWord).value_or(ContentType::Text);
    f.processingStatus =
        contentProcessingStatusFromWire(socialUpdateText(json, "processingStatus"));
    if (const auto score = socialUpdateText(json, "relevanceScore")) {
        bool ok = false;
        const double value = score->trimmed().toDouble(&ok);
        if (ok && std::isfinite(value)) {
            f.relevanceScore = value;
        }
    }
    f.relevanceReason = socialUpdateText(json, "relevanceReason");
    f.source = socialUpdateText(json, "source");
    f.category = socialUpdateText(json, "category");
    f.imageUrl =
        socialUpdateText(socialUpdateFirst(json, {"imageUrl", "image_url", "image", "media_url"}));
    f.engagement = JsonObject::strictCopyOf(json, "engagement");
    Json metadata = Json::object();
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        bool consumed = false;
        for (const char* name : kSocialUpdateConsumedKeys) {
            consumed = consumed || key == name;
        }
        if (!consumed) {
            requireWithinDepth(item.value(), key.c_str());
            metadata[key] = item.value();
        }
    }
    if (!metadata.empty()) {
        f.metadata = JsonObject(std::move(metadata));
    }
    f.quotedText = socialUpdateText(json, "quotedText");
    f.quotedAuthorName = socialUpdateText(json, "quotedAuthorName");
    f.quotedAuthorUsername = socialUpdateText(json, "quotedAuthorUsername");
    f.quotedTweetId = socialUpdateText(json, "quotedTweetId");
    f.developmentCard = JsonObject::copyOf(json, "developmentCard");
    forEachObject(json, "siblings", [&](const Json& element) {
        f.siblings.append(StoryDevelopment::fromJson(element));
    });
    f.siblingCount = truncatedNumber(json, "siblingCount").value_or(0);
    f.developmentCount = truncatedNumber(json, "developmentCount").value_or(1);
    return SocialUpdate(std::move(f));
}

Json SocialUpdate::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["url"] = JsonWrite::text(m_f.url);
    json["title"] = JsonWrite::text(m_f.title);
    json["story"] = JsonWrite::text(m_f.story);
    json["publishedAt"] = JsonWrite::time(m_f.publishedAt);
    json["isFresh"] = m_f.isFresh;
    json["contentType"] = JsonWrite::text(wireText(m_f.contentType));
    json["relevanceScore"] = m_f.relevanceScore ? Json(*m_f.relevanceScore) : Json(nullptr);
    json["relevanceReason"] = JsonWrite::text(m_f.relevanceReason);
    json["source"] = JsonWrite::text(m_f.source);
    json["category"] = JsonWrite::text(m_f.category);
    if (m_f.processingStatus) {
        json["processingStatus"] = JsonWrite::text(wireText(*m_f.processingStatus));
    }
    if (m_f.imageUrl) {
        json["imageUrl"] = JsonWrite::text(*m_f.imageUrl);
    }
    if (m_f.engagement) {
        json["engagement"] = m_f.engagement->json();
    }
    if (m_f.metadata) {
        for (const auto& item : m_f.metadata->json().items()) {
            json[item.key()] = item.value();
        }
    }
    return json;
}

QString SocialUpdate::platform() const
{
    return m_f.platformWord.value_or(wireText(m_f.contentType));
}

std::optional<QString> SocialUpdate::platformIconSlug() const
{
    return platformIconSlugFor(platform());
}

QString SocialUpdate::platformDisplayName() const
{
    if (const auto label = platformLabelFor(platform())) {
        return *label;
    }
    return sourceLabel().value_or(QStringLiteral("Article"));
}

std::optional<QString> SocialUpdate::authorName() const
{
    return socialUpdateClean(socialUpdateEntryText(m_f.metadata, "authorName"));
}

std::optional<QString> SocialUpdate::authorHandle() const
{
    const std::optional<QString> handle =
        socialUpdateClean(socialUpdateEntryText(m_f.metadata, "authorUsername"));
    if (!handle) {
        return std::nullopt;
    }
    return handle->startsWith(QLatin1Char('@')) ? *handle : QLatin1Char('@') + *handle;
}

std::optional<QString> SocialUpdate::sourceLabel() const
{
    if (auto source = socialUpdateClean(m_f.source)) {
        return source;
    }
    if (auto handle = authorHandle()) {
        return handle;
    }
    if (auto name = authorName()) {
        return name;
    }
    return socialUpdateClean(socialUpdateEntryText(m_f.developmentCard, "sourceName"));
}

QString SocialUpdate::displayTitle() const
{
    const std::optional<QString> title = socialUpdateClean(m_f.title);
    if (title && !socialUpdateLooksLikeUrl(*title)) {
        return *title;
    }
    const std::optional<QString> cardTitle =
        socialUpdateClean(socialUpdateEntryText(m_f.developmentCard, "title"));
    if (cardTitle && !socialUpdateLooksLikeUrl(*cardTitle)) {
        return *cardTitle;
    }
    for (const QString& rawLine : m_f.story.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || socialUpdateLooksLikeUrl(line)) {
            continue;
        }
        return line.size() > 120 ? line.left(117) + QChar(0x2026) : line;
    }
    if (const auto handle = authorHandle()) {
        return QStringLiteral("Post from ") + *handle;
    }
    return platformDisplayName();
}

QString SocialUpdate::formattedDate() const
{
    const QDateTime time = m_f.publishedAt.toQDateTime();
    const auto twoDigits = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return twoDigits(time.date().day()) + QLatin1Char(' ') +
           QLatin1String(kSocialUpdateMonths[time.date().month() - 1]) + QStringLiteral(" @ ") +
           twoDigits(time.time().hour()) + QLatin1Char(':') + twoDigits(time.time().minute());
}

bool SocialUpdate::hasQuotedContext() const
{
    return (m_f.quotedText && !m_f.quotedText->trimmed().isEmpty()) ||
           (m_f.quotedTweetId && !m_f.quotedTweetId->isEmpty());
}

std::optional<QString> SocialUpdate::cardString(std::initializer_list<const char*> keys) const
{
    if (!m_f.developmentCard) {
        return std::nullopt;
    }
    for (const char* key : keys) {
        const Json* value = m_f.developmentCard->find(key);
        if (value && value->is_string()) {
            const QString trimmed = QString::fromStdString(value->get<std::string>()).trimmed();
            if (!trimmed.isEmpty()) {
                return trimmed;
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> SocialUpdate::cardBriefSummary() const
{
    return cardString({"smartBrevitySummary", "summary"});
}

std::optional<QString> SocialUpdate::cardPersonalSummary() const
{
    return cardString({"principalSummary", "personalSynthesis"});
}

QList<SpokenClaim> SocialUpdate::cardSpokenClaims() const
{
    QList<SpokenClaim> claims;
    if (m_f.developmentCard) {
        JsonRead::forEachObject(m_f.developmentCard->json(), "spokenClaims", [&](const Json& item) {
            if (auto claim = SpokenClaim::fromJson(item)) {
                claims.append(std::move(*claim));
            }
        });
    }
    return claims;
}

QList<KeyMoment> SocialUpdate::cardKeyMoments() const
{
    QList<KeyMoment> moments;
    if (m_f.developmentCard) {
        JsonRead::forEachObject(m_f.developmentCard->json(), "keyMoments", [&](const Json& item) {
            if (auto moment = KeyMoment::fromJson(item)) {
                moments.append(std::move(*moment));
            }
        });
    }
    return moments;
}

QStringList SocialUpdate::cardSuggestedPrompts() const
{
    QStringList prompts;
    if (!m_f.developmentCard) {
        return prompts;
    }
    const Json* list = m_f.developmentCard->find("suggestedPrompts");
    if (!list || !list->is_array()) {
        return prompts;
    }
    for (const Json& element : *list) {
        const QString text = element.is_null()
                                 ? QString()
                                 : JsonRead::boundedTextForm(element).value_or(QString()).trimmed();
        if (!text.isEmpty()) {
            prompts.append(text);
        }
    }
    return prompts;
}

std::optional<bool> SocialUpdate::cardHasTranscript() const
{
    if (!m_f.developmentCard) {
        return std::nullopt;
    }
    const Json* value = m_f.developmentCard->find("hasTranscript");
    if (!value || !value->is_boolean()) {
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<QString> SocialUpdate::platformLabelFor(const QString& word)
{
    const SocialPlatformRow* row = socialPlatformRow(word);
    return row ? std::optional<QString>(QString::fromUtf8(row->label)) : std::nullopt;
}

std::optional<QString> SocialUpdate::platformIconSlugFor(const QString& word)
{
    const SocialPlatformRow* row = socialPlatformRow(word);
    return row ? std::optional<QString>(QString::fromUtf8(row->slug)) : std::nullopt;
}
