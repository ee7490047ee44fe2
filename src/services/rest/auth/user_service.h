#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <optional>

// The signed-in user's profile document, read through the data cache. UI thread only.
class UserService final {
public:
    // The data cache entry of the profile; sign-out removes it.
    static inline const QString kProfileCacheKey = QStringLiteral("profile");
    static constexpr qint64 kProfileLifetimeSeconds = 7200;

    // The profile object of GET "/user/profile" on the API host, unchanged; a fresh cached copy
    // is answered at once and refreshed in the background. A failed read, or a reply body that
    // is not a JSON object, fails with that error and stores nothing. Callers must handle
    // nothing, although the present read always answers an object or fails.
    [[nodiscard]] static QCoro::Task<std::optional<nlohmann::ordered_json>> fetchUserProfile();

    UserService() = delete;
};
