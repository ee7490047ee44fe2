#include "models/tracked_item_text.h"

#include "utils/format_utils.h"
#include "utils/json_read.h"

#include <QUrl>

#include <nlohmann/json.hpp>

#include <array>

namespace TrackedItemText {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<const char*, 5> kPlatformNames{"facebook", "instagram", "twitter", "youtube",
                                                    "reddit"};

// Text of a present, non-null value (any kind in its text form); empty otherwise.
QString textAt(const JsonObject& object, const char* key)
{
    const Json* value = object.find(key);
    if (!value) {
        return {};
    }
    return JsonRead::boundedTextForm(*value).value_or(QString());
}

std::optional<QString> presentText(const JsonObject& object, const char* key)
{
    const Json* value = object.find(key);
    if (!value) {
        return std::nullopt;
    }
    return JsonRead::boundedTextForm(*value);
}

// The first present key's text, else empty.
QString firstText(const JsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (std::optional<QString> text = presentText(object, key)) {
            return *text;
        }
    }
    return {};
}

std::optional<QString> countLine(const JsonObject& object, const char* key, const QString& label)
{
    std::optional<QString> value = presentText(object, key);
    if (!value) {
        return std::nullopt;
    }
    return label + *value;
}

QString figure(const Json& value)
{
    if (value.is_number_integer() && value.get<qint64>() > 0) {
        return FormatUtils::formatCount(value.get<qint64>());
    }
    if (value.is_number_unsigned()) {
        return FormatUtils::formatCount(static_cast<qint64>(value.get<quint64>()));
    }
    return JsonRead::boundedTextForm(value).value_or(QString());
}

QString capitalised(const QString& word)
{
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

} // namespace

std::optional<SocialPlatform> socialPlatformFor(const QString& type)
{
    for (std::size_t i = 0; i < kPlatformNames.size(); ++i) {
        if (type == QLatin1String(kPlatformNames.at(i))) {
            return static_cast<SocialPlatform>(i);
        }
    }
    return std::nullopt;
}

QString socialPlatformName(SocialPlatform platform)
{
    return QString::fromLatin1(kPlatformNames.at(static_cast<std::size_t>(platform)));
}

NormalizedProfile normalize(const JsonObject& profile, SocialPlatform platform)
{
    NormalizedProfile out;
    const QString followers = QStringLiteral("Followers: ");
    const QString subscribers = QStringLiteral("Subscribers: ");
    switch (platform) {
    case SocialPlatform::facebook:
        out.title = textAt(profile, "name");
        out.subtitle = countLine(profile, "followerCount", followers);
        out.description = textAt(profile, "description");
        out.avatarUrl = textAt(profile, "profileImageUrl");
        break;
    case SocialPlatform::instagram: {
        out.title = QStringLiteral("@") + textAt(profile, "username");
        const QString name = textAt(profile, "name");
        if (!name.isEmpty()) {
            out.subtitle = name;
        }
        out.description = textAt(profile, "bio");
        out.avatarUrl = textAt(profile, "profileImageUrl");
        out.statsLine = countLine(profile, "followerCount", followers);
        break;
    }
    case SocialPlatform::twitter: {
        const QString name = textAt(profile, "name");
        const QString handle = QStringLiteral("@") + textAt(profile, "screen_name");
        out.title = name.isEmpty() ? handle : name;
        if (!name.isEmpty()) {
            out.subtitle = handle;
        }
        out.description = textAt(profile, "description");
        out.avatarUrl = textAt(profile, "profile_image_url_https");
        break;
    }
    case SocialPlatform::youtube:
        out.title = textAt(profile, "title");
        out.subtitle = countLine(profile, "subscriberCount", subscribers);
        out.description = textAt(profile, "description");
        out.avatarUrl = textAt(profile, "thumbnailUrl");
        break;
    case SocialPlatform::reddit:
        out.title = textAt(profile, "name");
        out.subtitle = countLine(profile, "subscriberCount", subscribers);
        out.description = textAt(profile, "description");
        out.avatarUrl = textAt(profile, "iconImg");
        break;
    }
    return out;
}

QList<std::pair<QString, QString>> headerStats(const JsonObject& profile, SocialPlatform platform)
{
    QList<std::pair<QString, QString>> stats;
    const auto add = [&](const char* key, const char* label) {
        if (const Json* value = profile.find(key)) {
            stats.append({QString::fromLatin1(label), figure(*value)});
        }
    };
    add("followerCount", "Followers");
    if (platform == SocialPlatform::facebook) {
        add("likeCount", "Fans");
    }
    if (platform == SocialPlatform::instagram) {
        add("postCount", "Posts");
    }
    return stats;
}

bool hasExpandableDescription(SocialPlatform platform, const QString& description)
{
    return (platform == SocialPlatform::facebook || platform == SocialPlatform::instagram) &&
           !description.isEmpty();
}

bool showsDescriptionToggle(const QString& description, bool expanded)
{
    return expanded || description.size() > 120 || description.contains(QLatin1Char('\n'));
}

bool headerShowsSubtitle(const std::optional<QString>& subtitle)
{
    return subtitle && !subtitle->isEmpty() && !subtitle->startsWith(QLatin1String("Followers:")) &&
           !subtitle->startsWith(QLatin1String("Subscribers:"));
}

NewsFeedFields newsFields(const JsonObject& feed)
{
    NewsFeedFields out;
    out.name = firstText(feed, {"feedName", "name"});
    if (!presentText(feed, "feedName") && !presentText(feed, "name")) {
        out.name = QStringLiteral("Unknown Feed");
    }
    out.url = firstText(feed, {"feedUrl", "url"});
    out.type = firstText(feed, {"feedType", "type"});
    out.language = firstText(feed, {"feedLanguage", "language"});
    return out;
}

QString itemName(const JsonObject& item)
{
    for (const char* key : {"name", "screen_name", "title", "feedName"}) {
        if (std::optional<QString> text = presentText(item, key)) {
            return *text;
        }
    }
    return QStringLiteral("this item");
}

QString itemId(const JsonObject& item)
{
    return firstText(item, {"id", "_id"});
}

QString listTitle(const QString& type)
{
    return capitalised(type) + QStringLiteral(" Tracker");
}

QString formTitle(const QString& type)
{
    return QStringLiteral("Add ") + capitalised(type) + QStringLiteral(" Tracker");
}

namespace Form {

namespace {
struct TypeRow {
    const char* type;
    const char* path;
    const char* label;
    const char* hint;
    // The body key of the address; null for the news body.
    const char* key;
};

constexpr std::array<TypeRow, 6> kTypes{{
    {"news", "/tracking/news/feeds", "RSS Feed URL", "https://example.com/rss.xml", nullptr},
    {"twitter", "/tracking/twitter", "Twitter Profile/Handle URL", "https://twitter.com/username",
     "username"},
    {"youtube", "/tracking/youtube", "YouTube Channel URL", "https://youtube.com/@channel",
     "channelUrl"},
    {"facebook", "/tracking/facebook", "Facebook Page URL", "https://facebook.com/page", "pageUrl"},
    {"instagram", "/tracking/instagram", "Instagram Profile URL", "https://instagram.com/username",
     "username"},
    {"reddit", "/tracking/reddit", "Reddit Subreddit URL", "https://reddit.com/r/subreddit",
     "communityUrl"},
}};

const TypeRow* rowFor(const QString& type)
{
    for (const TypeRow& row : kTypes) {
        if (type == QLatin1String(row.type)) {
            return &row;
        }
    }
    return nullptr;
}
} // namespace

std::optional<QString> endpoint(const QString& type)
{
    const TypeRow* row = rowFor(type);
    return row ? std::optional<QString>(QString::fromLatin1(row->path)) : std::nullopt;
}

QString urlLabel(const QString& type)
{
    const TypeRow* row = rowFor(type);
    return row ? QString::fromLatin1(row->label) : QStringLiteral("URL");
}

QString urlHint(const QString& type)
{
    const TypeRow* row = rowFor(type);
    return row ? QString::fromLatin1(row->hint) : QStringLiteral("https://example.com");
}

nlohmann::ordered_json body(const QString& type, const QString& name, const QString& url,
                            const QString& description)
{
    const TypeRow* row = rowFor(type);
    if (row && row->key) {
        return Json{{row->key, url.trimmed().toStdString()}};
    }
    return Json{{"name", name.trimmed().toStdString()},
                {"url", url.trimmed().toStdString()},
                {"description", description.trimmed().toStdString()}};
}

QString urlError(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty() ||
        !url.path().startsWith(QLatin1Char('/'))) {
        return QStringLiteral("Please enter a valid URL");
    }
    return {};
}

} // namespace Form

} // namespace TrackedItemText
