#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DioException;
class HttpRequest;
class HttpResponse;

// How the onboarding plan clients read their replies and failures.
namespace OnboardingPlanReplies {

using Json = nlohmann::ordered_json;

// What a reply of the wrong shape was, for logs: its JSON type and size, never the body.
[[nodiscard]] QString shapeOf(const HttpResponse& response);
// The failure's reply body, or null when it had none.
[[nodiscard]] const Json* failureBody(const DioException& error);
// The text under `key` of the failure's body when the body is an object holding one.
[[nodiscard]] std::optional<QString> failureText(const DioException& error, const char* key);
// The failure body's "message" text, or `fallback`.
[[nodiscard]] QString failureMessage(const DioException& error, const QString& fallback);
// The reply's "data" object, when the body is an object holding one.
[[nodiscard]] const Json* dataObject(const HttpResponse& response);

// Fails the call as a reply of the wrong shape: a DioException of type unknown with `text`.
[[noreturn]] void failShape(const HttpRequest& sent, const HttpResponse& response,
                            const QString& text);
// The reply's "data" object read as a `Record`; a reply without one fails with `text`.
template <class Record>
[[nodiscard]] Record readData(const HttpRequest& sent, const HttpResponse& response,
                              const QString& text)
{
    const Json* data = dataObject(response);
    if (!data) {
        failShape(sent, response, text);
    }
    return Record::fromJson(*data);
}

} // namespace OnboardingPlanReplies
