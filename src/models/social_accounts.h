#pragma once

#include "models/json_object.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What the service relays from the user's connected social accounts: the accounts, the posts of
// an Instagram business account and of a Facebook page, their comments and the two profiles. The
// replies follow the platforms' graph shapes, so each reader accepts the snake_case and the
// camelCase key, and counts sent as numbers, text or summary objects. Read-only.
//
// Readers throw JsonReadError when a text key holds another type, a time key holds something
// other than text, "from" is not an object, or a reply element is not an object. Unreadable
// times and counts never fail.

// One connected social account.
struct SMAccount {
    QString id;
    QString platform;
    std::optional<QString> platformUserId = {};
    std::optional<QString> username = {};
    std::optional<QString> displayName = {};
    std::optional<QString> accountStatus = {};
    // Kept only when it is an object.
    std::optional<JsonObject> metadata = {};

    [[nodiscard]] static SMAccount fromJson(const nlohmann::ordered_json& json);
};

struct InstagramPost {
    QString id;
    std::optional<QString> caption = {};
    std::optional<QString> mediaUrl = {};
    std::optional<QString> thumbnailUrl = {};
    std::optional<QString> mediaType = {};
    std::optional<Timestamp> timestamp = {};
    qint64 likeCount = 0;
    qint64 commentCount = 0;

    [[nodiscard]] static InstagramPost fromJson(const nlohmann::ordered_json& json);
};

struct FacebookPost {
    QString id;
    std::optional<QString> message = {};
    std::optional<QString> permalinkUrl = {};
    std::optional<QString> type = {};
    std::optional<QString> imageUrl = {};
    QStringList imageUrls = {};
    std::optional<QString> videoUrl = {};
    std::optional<Timestamp> createdTime = {};
    qint64 likeCount = 0;
    qint64 commentCount = 0;
    qint64 shareCount = 0;

    [[nodiscard]] static FacebookPost fromJson(const nlohmann::ordered_json& json);
    // A video address is set, or the type is "video" or "video_inline".
    [[nodiscard]] bool isVideo() const;
};

struct InstagramComment {
    QString id;
    std::optional<QString> text = {};
    std::optional<Timestamp> timestamp = {};
    std::optional<QString> username = {};
    qint64 likeCount = 0;
    bool hidden = false;

    [[nodiscard]] static InstagramComment fromJson(const nlohmann::ordered_json& json);
};

struct FacebookComment {
    QString id;
    std::optional<QString> message = {};
    std::optional<Timestamp> createdTime = {};
    std::optional<QString> fromName = {};
    qint64 likeCount = 0;
    bool isHidden = false;
    // "comments"."data", each read by the same rules.
    QList<FacebookComment> replies = {};

    [[nodiscard]] static FacebookComment fromJson(const nlohmann::ordered_json& json);
};

struct InstagramProfile {
    std::optional<QString> name = {};
    std::optional<QString> biography = {};
    // Absent when not sent (not 0).
    std::optional<qint64> followersCount = {};
    std::optional<qint64> followingCount = {};
    std::optional<qint64> mediaCount = {};
    std::optional<QString> profilePicture = {};
    std::optional<QString> username = {};

    [[nodiscard]] static InstagramProfile fromJson(const nlohmann::ordered_json& json);
};

struct FacebookProfile {
    std::optional<QString> name = {};
    std::optional<QString> bio = {};
    std::optional<qint64> followerCount = {};
    std::optional<qint64> fanCount = {};
    std::optional<QString> profilePicture = {};

    [[nodiscard]] static FacebookProfile fromJson(const nlohmann::ordered_json& json);
};
