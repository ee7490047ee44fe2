#include "models/social_accounts.h"

#include "models/lenient_number.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <initializer_list>

namespace {

using Json = nlohmann::ordered_json;

// The first of keys whose value is not null, or null.
const char* socialAccountsKey(const Json& json, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (JsonRead::find(json, key)) {
            return key;
        }
    }
    return nullptr;
}

std::optional<QString> socialAccountsText(const Json& json, std::initializer_list<const char*> keys)
{
    const char* key = socialAccountsKey(json, keys);
    return key ? JsonRead::optionalText(json, key) : std::nullopt;
}

std::optional<Timestamp> socialAccountsTime(const Json& json,
                                            std::initializer_list<const char*> keys)
{
    const std::optional<QString> text = socialAccountsText(json, keys);
    return text ? Timestamp::parseIso8601(*text) : std::nullopt;
}

std::optional<qint64> socialAccountsCount(const Json& json, std::initializer_list<const char*> keys)
{
    const char* key = socialAccountsKey(json, keys);
    return key ? LenientNumber::whole(JsonRead::find(json, key)) : std::nullopt;
}

qint64 socialAccountsExtractCount(const Json& json, const std::string& base)
{
    const Json* value = JsonRead::find(json, base.c_str());
    if (value && value->is_number_integer()) {
        return LenientNumber::whole(value).value_or(0);
    }
    if (value && value->is_string()) {
        bool ok = false;
        const qint64 parsed =
            QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? parsed : 0;
    }
    if (value && value->is_object()) {
        const Json* summary = JsonRead::lenientObject(*value, "summary");
        return summary ? LenientNumber::whole(JsonRead::find(*summary, "total_count")).value_or(0)
                       : 0;
    }
    const std::string camel = base + "Count";
    const std::string snake = base + "_count";
    if (auto count = LenientNumber::whole(JsonRead::find(json, camel.c_str()))) {
        return *count;
    }
    return LenientNumber::whole(JsonRead::find(json, snake.c_str())).value_or(0);
}

qint64 socialAccountsPostCount(const Json& json, std::initializer_list<const char*> keys,
                               const char* base)
{
    if (auto count = socialAccountsCount(json, keys)) {
        return *count;
    }
    return socialAccountsExtractCount(json, base);
}

QStringList socialAccountsImageUrls(const Json& json)
{
    const Json* list = JsonRead::find(json, "imageUrls");
    if (list && list->is_array() && !list->empty()) {
        QStringList urls;
        for (const Json& element : *list) {
            if (element.is_string() && !element.get<std::string>().empty()) {
                urls.append(QString::fromStdString(element.get<std::string>()));
            }
        }
        return urls;
    }
    for (const char* key : {"imageUrl", "full_picture"}) {
        const std::optional<QString> url = JsonRead::lenientText(json, key);
        if (url && !url->isEmpty()) {
            return {*url};
        }
    }
    return {};
}

std::optional<QString> socialAccountsPictureUrl(const Json& json)
{
    const Json* picture = JsonRead::lenientObject(json, "picture");
    const Json* data = picture ? JsonRead::lenientObject(*picture, "data") : nullptr;
    const Json* url = data ? JsonRead::find(*data, "url") : nullptr;
    return url ? JsonRead::boundedTextForm(*url) : std::nullopt;
}

} // namespace

SMAccount SMAccount::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    SMAccount account;
    account.id = JsonRead::strictText(json, "id");
    account.platform = JsonRead::strictText(json, "platform");
    account.platformUserId = socialAccountsText(json, {"platformUserId", "platform_user_id"});
    account.username = socialAccountsText(json, {"username"});
    account.displayName = socialAccountsText(json, {"displayName", "display_name"});
    account.accountStatus = socialAccountsText(json, {"accountStatus", "account_status"});
    account.metadata = JsonObject::copyOf(json, "metadata");
    (void)socialAccountsText(json, {"userId", "user_id"});
    (void)socialAccountsText(json, {"profileUrl", "profile_url"});
    return account;
}

InstagramPost InstagramPost::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    InstagramPost post;
    post.id = JsonRead::strictText(json, "id");
    post.caption = socialAccountsText(json, {"caption"});
    post.mediaUrl = socialAccountsText(json, {"media_url", "mediaUrl"});
    post.thumbnailUrl = socialAccountsText(json, {"thumbnail_url", "thumbnailUrl"});
    post.mediaType = socialAccountsText(json, {"media_type", "mediaType"});
    post.timestamp = socialAccountsTime(json, {"timestamp"});
    post.likeCount = socialAccountsCount(json, {"like_count", "likeCount"}).value_or(0);
    post.commentCount = socialAccountsCount(json, {"comments_count", "commentCount"}).value_or(0);
    (void)socialAccountsText(json, {"permalink"});
    return post;
}

FacebookPost FacebookPost::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    FacebookPost post;
    post.id = JsonRead::strictText(json, "id");
    post.message = socialAccountsText(json, {"message", "text"});
    post.permalinkUrl = socialAccountsText(json, {"permalink_url", "url"});
    post.type = socialAccountsText(json, {"type"});
    post.imageUrl = socialAccountsText(json, {"imageUrl", "full_picture", "picture"});
    post.imageUrls = socialAccountsImageUrls(json);
    post.videoUrl = socialAccountsText(json, {"videoUrl", "source"});
    post.createdTime = socialAccountsTime(json, {"created_time", "timestamp"});
    post.likeCount = socialAccountsPostCount(json, {"likeCount", "like_count"}, "likes");
    post.commentCount = socialAccountsPostCount(
        json, {"commentCount", "comment_count", "comments_count"}, "comments");
    post.shareCount =
        socialAccountsPostCount(json, {"shareCount", "share_count", "shares_count"}, "shares");
    return post;
}

bool FacebookPost::isVideo() const
{
    if (videoUrl && !videoUrl->isEmpty()) {
        return true;
    }
    return type == QStringLiteral("video") || type == QStringLiteral("video_inline");
}

InstagramComment InstagramComment::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    InstagramComment comment;
    comment.id = JsonRead::strictText(json, "id");
    comment.text = socialAccountsText(json, {"text"});
    comment.timestamp = socialAccountsTime(json, {"timestamp"});
    comment.username = socialAccountsText(json, {"username"});
    comment.likeCount = socialAccountsCount(json, {"like_count", "likeCount"}).value_or(0);
    comment.hidden =
        JsonRead::trueOnlyFlag(json, "hidden") || JsonRead::trueOnlyFlag(json, "is_hidden");
    return comment;
}

namespace {

// Replies nest replies; a reply chain deeper than the toolkit's depth limit is refused rather
// than read by recursing once per level.
FacebookComment facebookCommentAt(const Json& json, int depth)
{
    if (depth > JsonRead::kMaxDepth) {
        throw JsonReadError(JsonReadError::Kind::Format, QString(),
                            QStringLiteral("replies nested too deeply"));
    }
    JsonRead::requireObject(json);
    FacebookComment comment;
    comment.id = JsonRead::strictText(json, "id");
    comment.message = socialAccountsText(json, {"message"});
    comment.createdTime = socialAccountsTime(json, {"created_time"});
    const Json* from = JsonRead::strictObject(json, "from");
    std::optional<QString> fromName;
    std::optional<QString> fromId;
    if (from) {
        JsonRead::readNested("from", [&] {
            fromName = JsonRead::optionalText(*from, "name");
            fromId = JsonRead::optionalText(*from, "id");
        });
    }
    comment.fromName = fromName ? fromName : socialAccountsText(json, {"fromName"});
    if (!fromId) {
        (void)socialAccountsText(json, {"fromId"});
    }
    comment.likeCount = socialAccountsCount(json, {"like_count", "likeCount"}).value_or(0);
    comment.isHidden =
        JsonRead::trueOnlyFlag(json, "is_hidden") || JsonRead::trueOnlyFlag(json, "isHidden");
    if (const Json* comments = JsonRead::lenientObject(json, "comments")) {
        const Json* data = JsonRead::find(*comments, "data");
        if (data && data->is_array()) {
            JsonRead::readNested("comments", [&] {
                JsonRead::readObjectList(*comments, "data", [&](const Json& reply) {
                    comment.replies.append(facebookCommentAt(reply, depth + 1));
                });
            });
        }
    }
    return comment;
}

} // namespace

FacebookComment FacebookComment::fromJson(const Json& json)
{
    return facebookCommentAt(json, 0);
}

InstagramProfile InstagramProfile::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    InstagramProfile profile;
    profile.name = socialAccountsText(json, {"name"});
    profile.biography = socialAccountsText(json, {"biography", "bio"});
    profile.followersCount = socialAccountsCount(json, {"followers_count", "followerCount"});
    profile.followingCount = socialAccountsCount(json, {"follows_count", "followingCount"});
    profile.mediaCount = socialAccountsCount(json, {"media_count", "mediaCount", "postsCount"});
    profile.profilePicture = socialAccountsText(json, {"profile_picture_url", "profilePicture"});
    profile.username = socialAccountsText(json, {"username"});
    return profile;
}

FacebookProfile FacebookProfile::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    FacebookProfile profile;
    profile.name = socialAccountsText(json, {"name"});
    profile.bio = socialAccountsText(json, {"bio", "about"});
    profile.followerCount = socialAccountsCount(json, {"followerCount", "followers_count"});
    profile.fanCount = socialAccountsCount(json, {"fanCount", "fan_count", "likeCount"});
    profile.profilePicture = socialAccountsText(json, {"profilePicture", "profile_picture"});
    if (!profile.profilePicture) {
        profile.profilePicture = socialAccountsPictureUrl(json);
    }
    (void)socialAccountsText(json, {"category"});
    return profile;
}
