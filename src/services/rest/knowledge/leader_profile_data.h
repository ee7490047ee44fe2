#pragma once

#include "models/session_context.h"
#include "models/session_team_membership.h"

#include <QMap>
#include <QString>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <array>
#include <optional>

// What the leader profile page reads and writes of the service, on the API host, through the
// data cache: the profile shown (the user's own, or the context of the leader whose workspace a
// team member works in) and the six instruction texts. Every entry lives kLifetimeSeconds.
// Sign-out removes the prompts and every leader context. UI thread only.
class LeaderProfileData final {
public:
    static constexpr qint64 kLifetimeSeconds = 7200;
    static inline const QString kPromptsCacheKey = QStringLiteral("user_prompts");
    // Followed by the leader's user id.
    static inline const QString kLeaderContextCachePrefix = QStringLiteral("leader_context_");
    // The instruction keys, in the order they are read.
    static constexpr std::array<const char*, 6> kPromptKeys{
        "relevancePrompt",      "tweetCreationPrompt", "linkedinPostCreationPrompt",
        "posterCreationPrompt", "videoCreationPrompt", "memeCreationPrompt"};

    // The membership whose leader's context is shown: none when there is no session, the user
    // owns a workspace or has no memberships; else the primary membership, else the first.
    [[nodiscard]] static std::optional<SessionTeamMembership>
    leaderMembership(const std::optional<SessionContext>& session);

    // The own profile ("profile", GET "/user/profile") without a leader; else the leader's
    // context ("leader_context_<id>", GET "/user/context-for-llm") merged by mergeLeaderContext.
    // Fails with the read's error.
    [[nodiscard]] static QCoro::Task<nlohmann::ordered_json>
    fetchProfile(std::optional<SessionTeamMembership> leader);
    // "profile" overwritten by "user" (each an object, else empty); then "name", "email" and
    // "avatar" each take the "user" value when it is not null, else the "profile" value.
    [[nodiscard]] static nlohmann::ordered_json
    mergeLeaderContext(const nlohmann::ordered_json& context);

    // The six texts by key ("user_prompts", GET "/user/prompts"); a value that is not text gives
    // its text form, a missing one the empty text. A reply that is not an object, and a failure
    // (logged "Error fetching prompts: "), give six empty texts. Never throws.
    [[nodiscard]] static QCoro::Task<QMap<QString, QString>> fetchPrompts();
    // PUT "/user/prompts" with {key: text}; on success the prompts entry is removed so that the
    // next read asks again. Fails with the request's error.
    [[nodiscard]] static QCoro::Task<void> savePrompt(QString key, QString text);

    // Removes the prompts entry and every leader context entry.
    static void clearCachedEntries();

    LeaderProfileData() = delete;
};
