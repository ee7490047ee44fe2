#pragma once

#include "models/json_object.h"
#include "services/rest/setup/setup_session_service.h"

#include <QString>

#include <qcorotask.h>

// The pages' entry to strategy authoring: opens a strategy setup session and gives the id of its
// conversation. Each caller makes its own over a new SetupSessionService.
class AuthoringService final {
public:
    explicit AuthoringService(SetupSessionService sessions = {});

    // originHint must be a wire word exactly ("new", "restrategize", ...); another word fails
    // before any request. A session opened without a conversation id fails too: there is no
    // conversation to open. Fails only with SetupSessionException.
    [[nodiscard]] QCoro::Task<QString> openSession(JsonObject context, QString originHint) const;

private:
    SetupSessionService m_sessions;
};
