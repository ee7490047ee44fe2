#pragma once

#include "models/json_object.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Reading the raw records of tracked sources (social profiles, news feeds) for their cards, and
// the per-type rules of adding one. Records are read tolerantly: a key holding another kind of
// value reads as its text form.
namespace TrackedItemText {

// The platforms a tracked profile card understands, in this order.
enum class SocialPlatform { facebook, instagram, twitter, youtube, reddit };

// The platform of a tracker type word ("facebook"); none for "news" and other words.
[[nodiscard]] std::optional<SocialPlatform> socialPlatformFor(const QString& type);
// The value name ("facebook").
[[nodiscard]] QString socialPlatformName(SocialPlatform platform);

// One platform-independent shape of a tracked profile record.
struct NormalizedProfile {
    QString title;
    std::optional<QString> subtitle;
    QString description;
    QString avatarUrl;
    // Instagram only.
    std::optional<QString> statsLine;
};

[[nodiscard]] NormalizedProfile normalize(const JsonObject& profile, SocialPlatform platform);

// The figures of the detail header, in order ("Followers", then "Fans" for Facebook or "Posts"
// for Instagram), each only when its key is present: formatCount of an integer above 0, else
// the value's own text form.
[[nodiscard]] QList<std::pair<QString, QString>> headerStats(const JsonObject& profile,
                                                             SocialPlatform platform);
// The list card folds a Facebook or Instagram description behind "more"; other platforms show
// it as a plain line.
[[nodiscard]] bool hasExpandableDescription(SocialPlatform platform, const QString& description);
// Whether the "more"/"less" toggle shows: longer than 120 characters, a line break, or expanded.
[[nodiscard]] bool showsDescriptionToggle(const QString& description, bool expanded);
// The header hides a subtitle that repeats a figure ("Followers: ...", "Subscribers: ...").
[[nodiscard]] bool headerShowsSubtitle(const std::optional<QString>& subtitle);

struct NewsFeedFields {
    QString name;
    QString url;
    QString type;
    QString language;
};
// "feedName", else "name", else "Unknown Feed"; the others likewise, empty when absent.
[[nodiscard]] NewsFeedFields newsFields(const JsonObject& feed);

// The first present of "name", "screen_name", "title", "feedName", else "this item".
[[nodiscard]] QString itemName(const JsonObject& item);
// "id", else "_id", in text form; empty when neither is present.
[[nodiscard]] QString itemId(const JsonObject& item);

// "News Tracker": the type with its first letter upper-cased, then " Tracker".
[[nodiscard]] QString listTitle(const QString& type);
// "Add News Tracker".
[[nodiscard]] QString formTitle(const QString& type);

// The add form's rules per type.
namespace Form {
// The tracking path on the API host; none for a word outside the six types.
[[nodiscard]] std::optional<QString> endpoint(const QString& type);
// "RSS Feed URL", "Twitter Profile/Handle URL", ...; "URL" for another word.
[[nodiscard]] QString urlLabel(const QString& type);
[[nodiscard]] QString urlHint(const QString& type);
// The JSON body of an add, from the trimmed texts: the news body carries name, url and
// description; the other types send the address under their one key.
[[nodiscard]] nlohmann::ordered_json body(const QString& type, const QString& name,
                                          const QString& url, const QString& description);
// Empty when `text` (trimmed) is an http or https address with a host whose path begins with
// "/"; else "Please enter a valid URL".
[[nodiscard]] QString urlError(const QString& text);
} // namespace Form

} // namespace TrackedItemText
