#include "services/rest/auth/auth_outcome.h"

#include "services/net/dio_exception.h"

#include <nlohmann/json.hpp>

namespace {

// The reply's "message", or its "error" when "message" is absent or null; only non-blank text,
// trimmed.
std::optional<QString> extractMessage(const nlohmann::ordered_json& body)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto message = body.find("message");
    const nlohmann::ordered_json* chosen = nullptr;
    if (message != body.end() && !message->is_null()) {
        chosen = &*message;
    } else if (const auto error = body.find("error"); error != body.end()) {
        chosen = &*error;
    }
    if (chosen == nullptr || !chosen->is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(chosen->get<std::string>()).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

AuthOutcome AuthOutcome::succeeded(JsonObject data)
{
    AuthOutcome outcome;
    outcome.success = true;
    outcome.data = std::move(data);
    outcome.statusCode = 200;
    return outcome;
}

AuthOutcome AuthOutcome::refused(int statusCode, std::optional<QString> message)
{
    AuthOutcome outcome;
    outcome.statusCode = statusCode;
    outcome.message = std::move(message);
    return outcome;
}

AuthOutcome AuthOutcome::networkError()
{
    AuthOutcome outcome;
    outcome.isNetworkError = true;
    return outcome;
}

AuthOutcome AuthOutcome::fromDioException(const DioException& error)
{
    if (!error.response()) {
        return networkError();
    }
    return refused(error.response()->statusCode(), extractMessage(error.response()->data()));
}
