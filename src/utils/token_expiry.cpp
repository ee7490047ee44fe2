#include "utils/token_expiry.h"

#include <algorithm>

qint64 tokenExpiresAtMillis(qint64 nowMillis, qint64 lifetimeSeconds)
{
    return nowMillis + std::clamp<qint64>(lifetimeSeconds, 0, kMaxTokenLifetimeSeconds) * 1000;
}
