#pragma once

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

// Push-token diagnostics of this platform (no push service here) and two developer calls to the
// service's push endpoints, for the developer notifications page.
class FcmDiagnostics final {
public:
    FcmDiagnostics() = delete;

    // {"timestamp": local time now, "platform": "desktop", "firebase": "not_supported"}.
    [[nodiscard]] static QCoro::Task<nlohmann::ordered_json> getTokenDiagnostics();
    // POST "/push-notification/send-test". {"success": true, "serverResponse", "diagnostics"}
    // or {"success": false, "error", "diagnostics"}; never fails.
    [[nodiscard]] static QCoro::Task<nlohmann::ordered_json> sendTestNotification();
    // POST "/push-notification/verify-credentials" with the diagnostics as the body; the same
    // result shapes. Never fails.
    [[nodiscard]] static QCoro::Task<nlohmann::ordered_json> verifyServerCredentials();

private:
    static QCoro::Task<nlohmann::ordered_json> post(QString path, bool diagnosticsAsBody);
};
