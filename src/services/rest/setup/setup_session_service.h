#pragma once

#include "models/json_object.h"
#include "services/rest/setup/setup_kind.h"
#include "services/rest/setup/setup_origin_hint.h"
#include "services/rest/setup/setup_session_handle.h"

#include <qcorotask.h>

// Opens setup sessions on the API host: the service creates the conversation and the draft
// entity and names the conversation. Stateless.
class SetupSessionService final {
public:
    // POST "/setup/sessions" with "kind", "originHint" and "context" (only when it has a key).
    // Fails only with SetupSessionException.
    [[nodiscard]] QCoro::Task<SetupSessionHandle> openSession(JsonObject context, SetupKind kind,
                                                              SetupOriginHint originHint) const;
};
