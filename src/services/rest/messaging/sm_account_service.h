#pragma once

#include "models/json_object.h"
#include "models/social_accounts.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

// The user's connected social accounts and the content on them: the account list (API host),
// Instagram and Facebook posts, comments and profiles, post insights, the public posts of a
// tracked handle or page and comment moderation (social-media host). No state and no instances:
// every call is one request through the shared DioClient. Requests on the social-media host
// carry the acting user's id as "userId" (body of a POST, query of a GET), except the two
// public-post reads.
//
// Every call logs a failure of its request or of reading its reply ("[SMAccountService] <call>
// error: <error>") and raises it; empty results come only from replies of another shape. A reply
// body that is present but not a JSON object fails the call.
class SMAccountService final {
public:
    SMAccountService() = delete;

    // GET "/sm-accounts/<user id>" with "category" ("SOCIAL" or "WHATSAPP"): the entries of
    // "data"."accounts"; an absent "data" or "accounts", or "accounts" no list, gives none; a
    // "data" that is no object fails.
    [[nodiscard]] static QCoro::Task<QList<SMAccount>> getAccounts(QString category);

    // Lists under "data"."data", else "data" itself; anything but a list gives none.
    [[nodiscard]] static QCoro::Task<QList<InstagramComment>> getInstagramComments(QString igUserId,
                                                                                   QString mediaId);
    [[nodiscard]] static QCoro::Task<QList<FacebookComment>> getFacebookComments(QString pageId,
                                                                                 QString postId);
    [[nodiscard]] static QCoro::Task<QList<InstagramPost>> getInstagramPosts(QString accountId);
    // "data", else the top-level "posts".
    [[nodiscard]] static QCoro::Task<QList<FacebookPost>> getFacebookPosts(QString pageId);

    // The first profile of the "data" list; a reply without one gives the empty profile.
    [[nodiscard]] static QCoro::Task<InstagramProfile> getInstagramProfile(QString accountId);
    // "data", else the whole body, read as one profile.
    [[nodiscard]] static QCoro::Task<FacebookProfile> getFacebookProfile(QString pageId);

    // The object elements of "data" (a list), of "data"."posts" or of the top-level "posts".
    [[nodiscard]] static QCoro::Task<QList<JsonObject>> getPublicInstagramPosts(QString handle);
    [[nodiscard]] static QCoro::Task<QList<JsonObject>> getPublicFacebookPosts(QString pageUrl);

    // The "data" object; anything else gives the empty object.
    [[nodiscard]] static QCoro::Task<JsonObject> getLinkedInPostInsights(QString providerId,
                                                                         QString postUrn);
    [[nodiscard]] static QCoro::Task<JsonObject> getInstagramPostInsights(QString igUserId,
                                                                          QString mediaId);
    // "contentType" is sent only when given.
    [[nodiscard]] static QCoro::Task<JsonObject>
    getFacebookPostInsights(QString pageId, QString postId,
                            std::optional<QString> contentType = std::nullopt);

    // Moderation: the reply is not read; any 2xx completes. hidden false shows the comment
    // again.
    [[nodiscard]] static QCoro::Task<void> hideInstagramComment(QString igUserId, QString commentId,
                                                                bool hidden);
    [[nodiscard]] static QCoro::Task<void> hideFacebookComment(QString pageId, QString commentId,
                                                               bool hidden);
    [[nodiscard]] static QCoro::Task<void> deleteInstagramComment(QString igUserId,
                                                                  QString commentId);
    [[nodiscard]] static QCoro::Task<void> deleteFacebookComment(QString pageId, QString commentId);
    [[nodiscard]] static QCoro::Task<void>
    replyToInstagramComment(QString igUserId, QString commentId, QString message);
    [[nodiscard]] static QCoro::Task<void> replyToFacebookComment(QString pageId, QString commentId,
                                                                  QString message);

    // The acting user: the session context's user id, else the signed-in user's id, else "".
    [[nodiscard]] static QString actingUserId();
};
