#pragma once

#include "models/session_context.h"

#include <qcorotask.h>

#include <chrono>
#include <optional>

class AuthService;

// The session context for pages that only display it, kept in memory for kLifetime after each
// successful read. One entry for the whole run; it is never cleared, only replaced by the next
// successful read after it expired. No single-flight: two calls that both find no fresh entry
// both read, and the later answer stays cached. Ages come from Clock. UI thread only.
class SessionContextCache final {
public:
    static constexpr std::chrono::seconds kLifetime{300};

    // The cached context while younger than kLifetime; otherwise one read through
    // `auth.fetchSessionContext()`. Nothing when that read gives nothing; an expired entry then
    // stays but is not answered. `auth` is used only before the first suspension.
    [[nodiscard]] static QCoro::Task<std::optional<SessionContext>>
    getSessionContext(AuthService& auth);

    // Tests only: forgets the entry.
    static void resetForTesting();

    SessionContextCache() = delete;
};
