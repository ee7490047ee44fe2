#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

class DioException;

// What a key-setup call under "/oauth/" answered.
struct KeySetupReply {
    // The body was an object whose "status" is "success".
    bool accepted = false;
    // The accepted body; an empty object otherwise.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // Only from an error status whose body is an object: its "message", else its "error", as
    // text. A refusal with status 200, a transport failure or a body of another shape has none.
    std::optional<QString> errorCode;
};

// One key-setup request as it went: the body of a reply with a success status, or the code and
// the client's description of a failed request.
struct KeySetupCall {
    // The reply had a success status; `body` is what it carried (null when it was not JSON).
    bool answered = false;
    nlohmann::ordered_json body;
    // As KeySetupReply::errorCode, for a failed request.
    std::optional<QString> errorCode;
    // The HTTP client's description of a failed request (it names the status, "The service
    // answered 404"); empty when the request was answered.
    QString failureText;
};

// The credential checks of the key-based connectors: one POST to the authentication host,
// whose body carries the pasted secrets. The request log masks them (the shared redactor), a
// refusal is logged with its status and code only (it may echo them), and nothing here logs or
// keeps them.
class KeySetupService final {
public:
    KeySetupService() = delete;

    // Never throws: every failure comes back as a reply that is not accepted.
    [[nodiscard]] static QCoro::Task<KeySetupReply> submit(QString path,
                                                           nlohmann::ordered_json body);

    // The same request, handing back how it went. Never throws.
    [[nodiscard]] static QCoro::Task<KeySetupCall> call(QString path, nlohmann::ordered_json body);

    // The error code of a failed call (see KeySetupReply::errorCode).
    [[nodiscard]] static std::optional<QString> errorCodeOf(const DioException& error);
};
