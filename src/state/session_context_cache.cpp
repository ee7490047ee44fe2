#include "state/session_context_cache.h"

#include "services/rest/auth/auth_service.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"

namespace {

struct SessionContextCacheEntry {
    std::optional<SessionContext> context;
    qint64 storedAtMicros = 0;
};

SessionContextCacheEntry& sessionContextCacheEntry()
{
    static SessionContextCacheEntry cached;
    return cached;
}

constexpr qint64 kLifetimeMicros =
    std::chrono::duration_cast<std::chrono::microseconds>(SessionContextCache::kLifetime).count();

QString ageText(qint64 ageMicros)
{
    // Whole seconds, truncated.
    return QString::number(ageMicros / 1000000) + QStringLiteral("s)");
}

} // namespace

QCoro::Task<std::optional<SessionContext>> SessionContextCache::getSessionContext(AuthService& auth)
{
    const SessionContextCacheEntry& cached = sessionContextCacheEntry();
    if (cached.context) {
        const qint64 age = Clock::nowMicros() - cached.storedAtMicros;
        if (age < kLifetimeMicros) {
            debugPrint(lcAuth(),
                       QStringLiteral("[SessionCache] Using cached context (age: ") + ageText(age));
            // A copy: the entry must stay.
            co_return std::optional<SessionContext>(cached.context);
        }
        debugPrint(lcAuth(), QStringLiteral("[SessionCache] Cache expired (age: ") + ageText(age));
    }

    debugPrint(lcAuth(), QStringLiteral("[SessionCache] Fetching fresh session context"));
    std::optional<SessionContext> fresh = co_await auth.fetchSessionContext();
    if (!fresh) {
        debugPrint(lcAuth(), QStringLiteral("[SessionCache] Failed to fetch context"));
        co_return std::nullopt;
    }
    sessionContextCacheEntry() = SessionContextCacheEntry{fresh, Clock::nowMicros()};
    debugPrint(lcAuth(), QStringLiteral("[SessionCache] Context cached successfully"));
    co_return fresh;
}

void SessionContextCache::resetForTesting()
{
    sessionContextCacheEntry() = SessionContextCacheEntry{};
}
