#include "state/social/social_rules.h"

#include "utils/format_utils.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace SocialRules {

namespace {

struct SocialFilterPlatform {
    QString label;
    QString icon;
};

const QHash<QString, SocialFilterPlatform>& socialFilterTable()
{
    static const QHash<QString, SocialFilterPlatform> table{
        {u"ALL"_s, {u"All"_s, u"activity"_s}},
        {u"FACEBOOK"_s, {u"Facebook"_s, u"facebook"_s}},
        {u"INSTAGRAM"_s, {u"Instagram"_s, u"instagram"_s}},
        {u"TWITTER"_s, {u"Twitter / X"_s, u"x"_s}},
        {u"YOUTUBE"_s, {u"YouTube"_s, u"youtube"_s}},
        {u"LINKEDIN"_s, {u"LinkedIn"_s, u"linkedin"_s}},
        {u"MESSENGER"_s, {u"Messenger"_s, u"messenger"_s}},
        {u"WHATSAPP"_s, {u"WhatsApp"_s, u"whatsapp"_s}},
        {u"SNAPCHAT"_s, {u"Snapchat"_s, u"snapchat"_s}},
        {u"TIKTOK"_s, {u"TikTok"_s, u"tiktok"_s}},
        {u"TELEGRAM"_s, {u"Telegram"_s, u"telegram"_s}},
    };
    return table;
}

// The five platforms of the account tables, with the label and icon of each.
const QHash<QString, SocialFilterPlatform>& socialAccountTable()
{
    static const QHash<QString, SocialFilterPlatform> table{
        {u"FACEBOOK"_s, {u"Facebook"_s, u"facebook"_s}},
        {u"INSTAGRAM"_s, {u"Instagram"_s, u"instagram"_s}},
        {u"TWITTER"_s, {u"Twitter / X"_s, u"x"_s}},
        {u"YOUTUBE"_s, {u"YouTube"_s, u"youtube"_s}},
        {u"LINKEDIN"_s, {u"LinkedIn"_s, u"linkedin"_s}},
    };
    return table;
}

QString socialSegment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The value under the first of `keys` that is present (not null), else null.
const nlohmann::ordered_json* socialFirstPresent(const JsonObject& map,
                                                 std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const nlohmann::ordered_json* value = map.find(key)) {
            return value;
        }
    }
    return nullptr;
}

std::optional<QString> socialNonEmptyText(const nlohmann::ordered_json* value)
{
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    QString text = QString::fromStdString(value->get<std::string>());
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

qint64 socialCountOf(const nlohmann::ordered_json* value)
{
    if (!value || !value->is_number_integer()) {
        return 0;
    }
    return value->get<qint64>();
}

std::optional<Timestamp> socialTimeOf(const nlohmann::ordered_json* value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->is_string()) {
        return Timestamp::parseIso8601(QString::fromStdString(value->get<std::string>()));
    }
    if (value->is_number_integer()) {
        return Timestamp::fromMicrosSinceEpoch(value->get<qint64>() * 1000000, false);
    }
    return std::nullopt;
}

std::optional<QString> socialNonEmpty(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

QString socialLastPart(const QString& id)
{
    const qsizetype cut = id.lastIndexOf(u'_');
    return cut < 0 ? id : id.mid(cut + 1);
}

} // namespace

QString filterPlatformLabel(const QString& key)
{
    const auto it = socialFilterTable().constFind(key);
    return it == socialFilterTable().constEnd() ? key : it->label;
}

QString filterPlatformIcon(const QString& key)
{
    const auto it = socialFilterTable().constFind(key);
    return it == socialFilterTable().constEnd() ? u"activity"_s : it->icon;
}

QString accountCardIcon(const QString& platform)
{
    const auto it = socialAccountTable().constFind(platform.toUpper());
    return it == socialAccountTable().constEnd() ? u"account"_s : it->icon;
}

QString accountPlatformLabel(const QString& platform)
{
    const auto it = socialAccountTable().constFind(platform.toUpper());
    return it == socialAccountTable().constEnd() ? platform : it->label;
}

QString accountPlatformIcon(const QString& platform)
{
    const auto it = socialAccountTable().constFind(platform.toUpper());
    return it == socialAccountTable().constEnd() ? u"activity"_s : it->icon;
}

QStringList filterEntries(const QList<SMAccount>& accounts)
{
    static const QStringList order{u"FACEBOOK"_s, u"INSTAGRAM"_s, u"LINKEDIN"_s, u"YOUTUBE"_s,
                                   u"TWITTER"_s};
    QSet<QString> present;
    for (const SMAccount& account : accounts) {
        present.insert(account.platform.toUpper());
    }
    QStringList entries;
    for (const QString& key : order) {
        if (present.contains(key)) {
            entries.append(key);
        }
    }
    for (const QString& key : order) {
        if (!present.contains(key)) {
            entries.append(key);
        }
    }
    return entries;
}

QList<SMAccount> filteredAccounts(const QList<SMAccount>& accounts, const QStringList& selected)
{
    if (selected.isEmpty()) {
        return accounts;
    }
    QList<SMAccount> kept;
    for (const SMAccount& account : accounts) {
        if (selected.contains(account.platform.toUpper())) {
            kept.append(account);
        }
    }
    return kept;
}

QString filterLabel(const QStringList& selected)
{
    if (selected.isEmpty()) {
        return u"All platforms"_s;
    }
    if (selected.size() == 1) {
        return filterPlatformLabel(selected.first());
    }
    return u"%1 platforms"_s.arg(selected.size());
}

QString accountsSubtitle(int count, const QStringList& selected)
{
    if (selected.isEmpty()) {
        return u"%1 connected accounts"_s.arg(count);
    }
    if (selected.size() == 1) {
        return u"%1 %2 accounts"_s.arg(count).arg(filterPlatformLabel(selected.first()));
    }
    return u"%1 accounts"_s.arg(count);
}

int gridColumns(double width)
{
    return width > 900 ? 3 : width > 500 ? 2 : 1;
}

QString accountTitle(const SMAccount& account)
{
    if (account.displayName) {
        return *account.displayName;
    }
    if (account.username) {
        return *account.username;
    }
    return account.platform;
}

QString accountStatusText(const SMAccount& account)
{
    return account.accountStatus.value_or(u"UNKNOWN"_s);
}

bool accountIsActive(const SMAccount& account)
{
    return accountStatusText(account).toUpper() == u"ACTIVE";
}

QString accountLocation(const SMAccount& account)
{
    return u"/your-activity/"_s + socialSegment(account.platform.toLower()) + u'/' +
           socialSegment(account.platformUserId.value_or(account.id));
}

bool isFacebook(const QString& platform)
{
    return platform.toUpper() == u"FACEBOOK";
}

bool isInstagram(const QString& platform)
{
    return platform.toUpper() == u"INSTAGRAM";
}

bool isSupported(const QString& platform)
{
    return isFacebook(platform) || isInstagram(platform);
}

QString profileErrorText(const QString& error)
{
    if (error.size() <= 100) {
        return u"Could not load profile: "_s + error;
    }
    return u"Could not load profile"_s;
}

ProfileView facebookProfileView(const FacebookProfile& profile)
{
    ProfileView view;
    view.pictureUrl = profile.profilePicture;
    view.name = profile.name && !profile.name->isEmpty() ? *profile.name : u"Facebook Page"_s;
    view.bio = profile.bio;
    view.stats = {{u"Followers"_s, FormatUtils::formatCount(profile.followerCount.value_or(0))},
                  {u"Fans"_s, FormatUtils::formatCount(profile.fanCount.value_or(0))}};
    return view;
}

ProfileView instagramProfileView(const InstagramProfile& profile)
{
    ProfileView view;
    view.pictureUrl = profile.profilePicture;
    view.name = profile.name ? *profile.name : profile.username.value_or(u"Instagram User"_s);
    view.bio = profile.biography;
    view.stats = {{u"Followers"_s, FormatUtils::formatCount(profile.followersCount.value_or(0))},
                  {u"Following"_s, FormatUtils::formatCount(profile.followingCount.value_or(0))},
                  {u"Posts"_s, FormatUtils::formatCount(profile.mediaCount.value_or(0))}};
    return view;
}

QString initialOf(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return u"?"_s;
    }
    return text->left(1).toUpper();
}

NormalizedPost fromFacebookPost(const FacebookPost& post)
{
    NormalizedPost out;
    out.id = post.id;
    out.text = post.message;
    out.imageUrl = socialNonEmpty(post.imageUrl);
    out.imageUrls = post.imageUrls;
    out.videoUrl = post.videoUrl;
    out.isVideo = post.isVideo();
    out.type = post.type;
    out.createdAt = post.createdTime;
    out.likeCount = post.likeCount;
    out.commentCount = post.commentCount;
    out.shareCount = post.shareCount;
    return out;
}

NormalizedPost fromInstagramPost(const InstagramPost& post)
{
    NormalizedPost out;
    const QString kind = post.mediaType.value_or(QString());
    out.isVideo = kind == u"VIDEO" || kind == u"REEL";
    out.id = post.id;
    out.text = post.caption;
    out.imageUrl = out.isVideo && post.thumbnailUrl ? post.thumbnailUrl : post.mediaUrl;
    if (out.isVideo) {
        out.videoUrl = post.mediaUrl;
    }
    out.createdAt = post.timestamp;
    out.likeCount = post.likeCount;
    out.commentCount = post.commentCount;
    return out;
}

NormalizedPost fromMap(const JsonObject& map, int index)
{
    NormalizedPost out;
    out.text = socialNonEmptyText(socialFirstPresent(map, {"text", "caption", "message"}));
    out.imageUrl =
        socialNonEmptyText(socialFirstPresent(map, {"imageUrl", "displayUrl", "mediaUrl"}));
    out.videoUrl = socialNonEmptyText(map.find("videoUrl"));
    const nlohmann::ordered_json* video = map.find("isVideo");
    const nlohmann::ordered_json* postType = map.find("postType");
    out.isVideo = (video && video->is_boolean() && video->get<bool>()) ||
                  (postType && postType->is_string() && postType->get<std::string>() == "video") ||
                  out.videoUrl.has_value();
    if (const nlohmann::ordered_json* urls = map.find("imageUrls"); urls && urls->is_array()) {
        for (const auto& element : *urls) {
            if (element.is_string() && !element.get<std::string>().empty()) {
                out.imageUrls.append(QString::fromStdString(element.get<std::string>()));
            }
        }
    }
    out.createdAt = socialTimeOf(
        socialFirstPresent(map, {"timestamp", "created_time", "takenAtTimestamp", "createdTime"}));
    out.likeCount = socialCountOf(socialFirstPresent(map, {"likeCount", "likes"}));
    out.commentCount = socialCountOf(socialFirstPresent(map, {"commentCount", "comments"}));
    out.shareCount = socialCountOf(socialFirstPresent(map, {"shareCount", "shares"}));
    const nlohmann::ordered_json* metrics =
        socialFirstPresent(map, {"public_metrics", "publicMetrics"});
    if (metrics && metrics->is_object()) {
        out.metrics = JsonObject(*metrics);
    } else if (const nlohmann::ordered_json* stats = map.find("statistics");
               stats && stats->is_object()) {
        out.metrics = JsonObject(*stats);
    }
    const nlohmann::ordered_json* id = map.find("id");
    if (id && id->is_string()) {
        out.id = QString::fromStdString(id->get<std::string>());
    } else if (id && id->is_number()) {
        out.id = QString::fromStdString(id->dump());
    } else {
        out.id = u"scraped_%1"_s.arg(index);
    }
    return out;
}

QList<NormalizedPost> normalizePosts(const QList<PostSource>& posts)
{
    QList<NormalizedPost> out;
    out.reserve(posts.size());
    for (int index = 0; index < posts.size(); ++index) {
        const PostSource& post = posts.at(index);
        if (const auto* facebook = std::get_if<FacebookPost>(&post)) {
            out.append(fromFacebookPost(*facebook));
        } else if (const auto* instagram = std::get_if<InstagramPost>(&post)) {
            out.append(fromInstagramPost(*instagram));
        } else if (const auto* map = std::get_if<JsonObject>(&post)) {
            out.append(fromMap(*map, index));
        } else {
            NormalizedPost unknown;
            unknown.id = u"unknown_%1"_s.arg(index);
            out.append(unknown);
        }
    }
    return out;
}

QStringList postImages(const NormalizedPost& post)
{
    if (!post.imageUrls.isEmpty()) {
        return post.imageUrls;
    }
    if (post.imageUrl && !post.imageUrl->isEmpty()) {
        return {*post.imageUrl};
    }
    return {};
}

MediaKind mediaKind(const NormalizedPost& post)
{
    const bool hasImages = !postImages(post).isEmpty();
    if (post.isVideo && (hasImages || (post.videoUrl && !post.videoUrl->isEmpty()))) {
        return MediaKind::video;
    }
    return hasImages ? MediaKind::grid : MediaKind::none;
}

std::optional<int> focusIndex(const QList<NormalizedPost>& posts, const QString& focus)
{
    if (focus.isEmpty()) {
        return std::nullopt;
    }
    const QString wanted = socialLastPart(focus);
    for (int index = 0; index < posts.size(); ++index) {
        const QString& id = posts.at(index).id;
        if (!id.isEmpty() && (id == focus || socialLastPart(id) == wanted)) {
            return index;
        }
    }
    return std::nullopt;
}

bool CommentView::isLocal() const
{
    return id.startsWith(u"reply_");
}

CommentView fromFacebookComment(const FacebookComment& comment)
{
    CommentView view;
    view.id = comment.id;
    view.author = comment.fromName;
    view.text = comment.message.value_or(QString());
    view.time = comment.createdTime;
    view.likeCount = comment.likeCount;
    view.hidden = comment.isHidden;
    for (const FacebookComment& reply : comment.replies) {
        view.replies.append(fromFacebookComment(reply));
    }
    return view;
}

CommentView fromInstagramComment(const InstagramComment& comment)
{
    CommentView view;
    view.id = comment.id;
    view.author = comment.username;
    view.text = comment.text.value_or(QString());
    view.time = comment.timestamp;
    view.likeCount = comment.likeCount;
    view.hidden = comment.hidden;
    return view;
}

CommentView localReply(const QString& message, const Timestamp& now)
{
    CommentView view;
    view.id = u"reply_%1"_s.arg(now.toMillisSinceEpoch());
    view.author = u"You"_s;
    view.text = message;
    view.time = now.toLocal();
    return view;
}

QList<CommentView> sortedComments(QList<CommentView> comments, bool newestFirst)
{
    std::stable_sort(comments.begin(), comments.end(),
                     [newestFirst](const CommentView& a, const CommentView& b) {
                         if (!a.time || !b.time) {
                             return a.time.has_value() && !b.time.has_value();
                         }
                         return newestFirst ? *a.time > *b.time : *a.time < *b.time;
                     });
    return comments;
}

QString commentCountText(int count)
{
    return count == 1 ? u"1 comment"_s : u"%1 comments"_s.arg(count);
}

QString formatTime(const Timestamp& time, const Timestamp& now)
{
    const qint64 seconds = (now.toMicrosSinceEpoch() - time.toMicrosSinceEpoch()) / 1000000;
    if (seconds < 60) {
        return u"Just now"_s;
    }
    const qint64 days = seconds / 86400;
    if (days > 30) {
        const QDate date = time.toLocal().toQDateTime().date();
        return u"%1/%2/%3"_s.arg(date.month()).arg(date.day()).arg(date.year());
    }
    if (days >= 1) {
        return u"%1d ago"_s.arg(days);
    }
    if (seconds >= 3600) {
        return u"%1h ago"_s.arg(seconds / 3600);
    }
    return u"%1m ago"_s.arg(seconds / 60);
}

QString formatDuration(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    const auto two = [](qint64 value) { return u"%1"_s.arg(value, 2, 10, QChar(u'0')); };
    if (hours == 0) {
        return two(minutes) + u':' + two(rest);
    }
    return u"%1"_s.arg(hours) + u':' + two(minutes) + u':' + two(rest);
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace SocialRules
