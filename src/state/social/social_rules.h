#pragma once

#include "models/json_object.h"
#include "models/social_accounts.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

// The rules of the channel activity screens: the connected accounts grid and its platform
// filter, the account page's profile header, the one shape that posts of every origin take, the
// comment order and the times and durations the cards show. Pure functions of their inputs.
namespace SocialRules {

// --- The accounts grid -------------------------------------------------------------------------

// The filter's labels and icons by upper-case key, compared as given: "ALL" "All", "FACEBOOK"
// "Facebook", ..., "TWITTER" "Twitter / X"; any other key is its own label with "activity".
[[nodiscard]] QString filterPlatformLabel(const QString& key);
[[nodiscard]] QString filterPlatformIcon(const QString& key);

// The account's platform upper-cased: the card's icon ("facebook", "instagram", "x", "youtube",
// "linkedin", else "account") and the label of the account page ("Twitter / X"; any other
// platform its own text unchanged).
[[nodiscard]] QString accountCardIcon(const QString& platform);
[[nodiscard]] QString accountPlatformLabel(const QString& platform);
// The account page's icon: as the card's, but "activity" for any other platform.
[[nodiscard]] QString accountPlatformIcon(const QString& platform);

// The five platforms the filter offers: those the user has first, each group in the fixed order
// FACEBOOK, INSTAGRAM, LINKEDIN, YOUTUBE, TWITTER.
[[nodiscard]] QStringList filterEntries(const QList<SMAccount>& accounts);
// The accounts of the selected upper-case platforms, in service order; all without a selection.
[[nodiscard]] QList<SMAccount> filteredAccounts(const QList<SMAccount>& accounts,
                                                const QStringList& selected);
// "All platforms", the one platform's label, or "<n> platforms".
[[nodiscard]] QString filterLabel(const QStringList& selected);
// "<n> connected accounts", "<n> <label> accounts" or "<n> accounts".
[[nodiscard]] QString accountsSubtitle(int count, const QStringList& selected);
// 3 columns above 900 px, 2 above 500, else 1.
[[nodiscard]] int gridColumns(double width);

// The card's title: display name, else user name, else the platform text.
[[nodiscard]] QString accountTitle(const SMAccount& account);
// The status pill: the status as given, "UNKNOWN" when absent; active when it upper-cases to
// "ACTIVE".
[[nodiscard]] QString accountStatusText(const SMAccount& account);
[[nodiscard]] bool accountIsActive(const SMAccount& account);
// "/your-activity/<platform lower>/<platformUserId, else id>", each an encoded path segment.
[[nodiscard]] QString accountLocation(const SMAccount& account);

// --- The account page --------------------------------------------------------------------------

[[nodiscard]] bool isFacebook(const QString& platform);
[[nodiscard]] bool isInstagram(const QString& platform);
[[nodiscard]] bool isSupported(const QString& platform);

// "Could not load profile: <error>" for an error text of at most 100 characters, else "Could
// not load profile".
[[nodiscard]] QString profileErrorText(const QString& error);

struct ProfileStat {
    QString label;
    QString value;
    friend bool operator==(const ProfileStat&, const ProfileStat&) = default;
};

// What the profile header shows.
struct ProfileView {
    std::optional<QString> pictureUrl;
    QString name;
    std::optional<QString> bio;
    QList<ProfileStat> stats;
};
// Name "Facebook Page" when absent or empty; "Followers" and "Fans".
[[nodiscard]] ProfileView facebookProfileView(const FacebookProfile& profile);
// Name when present (also empty), else the user name, else "Instagram User"; "Followers",
// "Following" and "Posts".
[[nodiscard]] ProfileView instagramProfileView(const InstagramProfile& profile);
// The avatar's letter: the first character upper-cased, "?" for an empty text.
[[nodiscard]] QString initialOf(const std::optional<QString>& text);

// --- Posts -------------------------------------------------------------------------------------

// A post as the caller hands it over: a Facebook post, an Instagram post, a raw JSON map of a
// tracked page, or an element of none of these kinds (monostate).
using PostSource = std::variant<std::monostate, FacebookPost, InstagramPost, JsonObject>;

// The one shape of a post.
struct NormalizedPost {
    QString id;
    std::optional<QString> text;
    std::optional<QString> imageUrl;
    QStringList imageUrls;
    std::optional<QString> videoUrl;
    bool isVideo = false;
    std::optional<QString> type;
    std::optional<JsonObject> metrics;
    std::optional<Timestamp> createdAt;
    qint64 likeCount = 0;
    qint64 commentCount = 0;
    qint64 shareCount = 0;
};

[[nodiscard]] NormalizedPost fromFacebookPost(const FacebookPost& post);
[[nodiscard]] NormalizedPost fromInstagramPost(const InstagramPost& post);
// Each field from the first of its keys that is present; "scraped_<index>" without an "id".
[[nodiscard]] NormalizedPost fromMap(const JsonObject& map, int index);
// Every element in order; an element of no known kind is "unknown_<index>".
[[nodiscard]] QList<NormalizedPost> normalizePosts(const QList<PostSource>& posts);

// The images a card shows: the list when not empty, else the one image when not empty, else
// none.
[[nodiscard]] QStringList postImages(const NormalizedPost& post);
enum class MediaKind { none, video, grid };
// The video thumbnail when a video has images or an address; else the grid when there are images.
[[nodiscard]] MediaKind mediaKind(const NormalizedPost& post);

// The index of the first post whose id is not empty and matches `focus`: the same id, or the
// same part after the last "_" of each.
[[nodiscard]] std::optional<int> focusIndex(const QList<NormalizedPost>& posts,
                                            const QString& focus);

// --- Comments ----------------------------------------------------------------------------------

// One comment in the one shape of both platforms; a Facebook comment carries its replies.
struct CommentView {
    QString id;
    std::optional<QString> author;
    QString text;
    std::optional<Timestamp> time;
    qint64 likeCount = 0;
    bool hidden = false;
    QList<CommentView> replies;

    // Added on this screen after a reply went out ("reply_<ms>"): its id is not the platform's,
    // so it offers no moderation.
    [[nodiscard]] bool isLocal() const;
};
[[nodiscard]] CommentView fromFacebookComment(const FacebookComment& comment);
[[nodiscard]] CommentView fromInstagramComment(const InstagramComment& comment);
// The reply just sent, shown until the comments are next loaded.
[[nodiscard]] CommentView localReply(const QString& message, const Timestamp& now);

// Sorted by time, newest or oldest first; comments without a time last in both orders, in their
// order.
[[nodiscard]] QList<CommentView> sortedComments(QList<CommentView> comments, bool newestFirst);
// "1 comment", "<n> comments".
[[nodiscard]] QString commentCountText(int count);

// --- Times -------------------------------------------------------------------------------------

// "<m>/<d>/<yyyy>" after 30 days, "<d>d ago", "<h>h ago", "<m>m ago", "Just now" (also for the
// future).
[[nodiscard]] QString formatTime(const Timestamp& time, const Timestamp& now);
// "mm:ss" under an hour, else "h:mm:ss".
[[nodiscard]] QString formatDuration(qint64 seconds);

// An address the program may hand to a player or the browser: http or https with a host.
[[nodiscard]] bool isWebAddress(const QString& address);

} // namespace SocialRules
