#pragma once

#include "models/toast_variant.h"
#include "services/net/dio_exception.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The decisions of the shared client's error hook that need no session state: which toast a
// failure earns, what a 401 means and what an outside-connection failure names. Only JSON object
// bodies are read (the 401 test also reads a text body); members are taken as text.
namespace DioErrorRules {

struct NetworkToast {
    ToastVariant variant;
    QString text;
};

// A member of an object body as text (numbers and booleans in their JSON form); nothing when
// the body is not an object or the member is absent or null.
[[nodiscard]] std::optional<QString> memberText(const nlohmann::ordered_json& body,
                                                const char* name);
// The decoded body of the failure's reply, or null when there is none.
[[nodiscard]] const nlohmann::ordered_json& bodyOf(const DioException& error);

// Sign-in and account pages report their own failures: no network toast for these.
[[nodiscard]] bool isNetworkToastSkipped(const QString& path);
// The 401 of these paths is the caller's business (sign-in, refresh, sign-out, ...).
[[nodiscard]] bool is401LeftToCaller(const QString& path);

// The network toast of the failure, or nothing (skipped path, 403, 429).
[[nodiscard]] std::optional<NetworkToast> networkToastFor(const DioException& error);

// True when a 401 means the session is at fault (refresh, then sign out), false when it is a
// missing permission. Prints its reasoning on the console.
[[nodiscard]] bool shouldLogoutOn401(const DioException& error);

// The body's "error", lower-cased.
[[nodiscard]] std::optional<QString> errorCode(const DioException& error);
[[nodiscard]] bool isTokenBrandMismatch(const DioException& error);
// The 403 refusal of an account registered on the other brand.
[[nodiscard]] bool isBrandRefusal(const DioException& error);

// The provider whose outside connection lapsed ("code" one of OAUTH_EXPIRED, OAUTH_NOT_FOUND,
// TOKEN_EXPIRED, TOKEN_REVOKED, exactly), when the body names one.
[[nodiscard]] std::optional<QString> lapsedConnectionProvider(const DioException& error);
// "<Provider> connection expired"; throws std::invalid_argument for an empty provider.
[[nodiscard]] QString reconnectTitle(const QString& provider);

// The body's "message" (else "error"), or the standard access-denied text.
[[nodiscard]] QString permissionText(const DioException& error);

// For log lines: text safe to write. Paths and addresses pass redactSensitive; bodies pass
// redactData and are cut after kLoggedBodyLimit characters with "...".
constexpr int kLoggedBodyLimit = 200;
[[nodiscard]] QString loggablePath(const QString& path);
[[nodiscard]] QString loggableBody(const nlohmann::ordered_json& body);
// The response body of the failure for a log line; "null" when there is none.
[[nodiscard]] QString loggableBody(const DioException& error);
// The status for a log line; "null" when there was no reply.
[[nodiscard]] QString statusText(const DioException& error);

} // namespace DioErrorRules
