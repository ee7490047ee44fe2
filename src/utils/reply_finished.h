#pragma once

#include "utils/http_access.h"

#include <qcorosignal.h>

// Awaits a reply's `finished` once. The coroutine library's own awaiter on a reply stays
// connected after it resumes; an aborted reply can signal `finished` a second time, and that
// would resume the awaiting coroutine again after it has ended (its frame freed or reused by the
// next request). This awaiter drops its connection on the first signal and when it goes away.
// Check `isFinished()` first: a reply that has already finished never signals again.
[[nodiscard]] inline auto replyFinished(HttpReply* reply)
{
    return qCoro(reply, &HttpReply::finished);
}
