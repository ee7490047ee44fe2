#pragma once

#include <QtGlobal>

// The longest lifetime a token is taken to have, whatever the service says: far beyond any
// real token, far below an overflow of the millisecond clock.
inline constexpr qint64 kMaxTokenLifetimeSeconds = 10LL * 365 * 24 * 60 * 60;

// The time (milliseconds since the epoch) at which a token issued at `nowMillis` with the
// service's "expires_in" (seconds) expires. The lifetime is clamped to 0..kMaxTokenLifetimeSeconds,
// so a huge or negative value never wraps the stored time.
[[nodiscard]] qint64 tokenExpiresAtMillis(qint64 nowMillis, qint64 lifetimeSeconds);
