#include "services/rest/diagnostics/fcm_diagnostics.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "utils/async_errors.h"
#include "utils/timestamp.h"
#include "utils/settled.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// A value of the diagnostics, null when absent (always on this platform).
ordered_json member(const ordered_json& diagnostics, const char* key)
{
    const auto found = diagnostics.find(key);
    return found == diagnostics.end() ? ordered_json(nullptr) : *found;
}

} // namespace

QCoro::Task<ordered_json> FcmDiagnostics::getTokenDiagnostics()
{
    ordered_json diagnostics = {{"timestamp", Timestamp::now().toIso8601().toStdString()},
                                {"platform", "desktop"},
                                {"firebase", "not_supported"}};
    co_return diagnostics;
}

QCoro::Task<ordered_json> FcmDiagnostics::sendTestNotification()
{
    co_return co_await post(QStringLiteral("/push-notification/send-test"), false);
}

QCoro::Task<ordered_json> FcmDiagnostics::verifyServerCredentials()
{
    co_return co_await post(QStringLiteral("/push-notification/verify-credentials"), true);
}

QCoro::Task<ordered_json> FcmDiagnostics::post(QString path, bool diagnosticsAsBody)
{
    QString error;
    auto posting = settle([&]() -> QCoro::Task<ordered_json> {
        const auto diagnostics = co_await getTokenDiagnostics();
        const ordered_json body =
            diagnosticsAsBody
                ? diagnostics
                : ordered_json{{"deviceToken", member(diagnostics, "fcmToken")},
                               {"platform", "ANDROID"},
                               {"environment", member(diagnostics, "apnsEnvironment")}};
        const auto response = co_await DioClient::instance().request(HttpRequest::post(path, body));
        ordered_json result = {
            {"success", true}, {"serverResponse", response.data()}, {"diagnostics", diagnostics}};
        co_return result;
    });
    Settled<ordered_json> posted = co_await std::move(posting);
    if (posted.value) {
        co_return std::move(*posted.value);
    }
    try {
        std::rethrow_exception(posted.failure);
    } catch (const DioException& e) {
        error = e.message();
    } catch (...) {
        error = AsyncErrors::describe(posted.failure);
    }
    const auto fresh = co_await getTokenDiagnostics();
    ordered_json result = {
        {"success", false}, {"error", error.toStdString()}, {"diagnostics", fresh}};
    co_return result;
}
