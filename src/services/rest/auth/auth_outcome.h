#pragma once

#include "models/json_object.h"

#include <QString>

#include <optional>

class DioException;

// The answer of the e-mail verification and password-reset operations: a success with the
// data the caller needs, a refusal by the service (status and its message), or no reply at all.
struct AuthOutcome {
    bool success = false;
    std::optional<JsonObject> data = {};
    std::optional<int> statusCode = {};
    std::optional<QString> message = {};
    bool isNetworkError = false;

    [[nodiscard]] static AuthOutcome succeeded(JsonObject data);
    [[nodiscard]] static AuthOutcome refused(int statusCode, std::optional<QString> message);
    // The one network-error outcome: no reply was received.
    [[nodiscard]] static AuthOutcome networkError();
    // No reply: networkError(); else a refusal with the reply's status and its message.
    [[nodiscard]] static AuthOutcome fromDioException(const DioException& error);
};
