#pragma once

// The hermetic surroundings of the session-service tests: a fake service on loopback for the
// four hosts, an in-memory secure store, preferences and the diagnostic log in a temporary
// folder, a scripted web-authentication facility and a capture of every console line.

#include "settle_task.h"
#include "support/fake_service.h"
#include "support/scripted_web_authenticator.h"

#include "config/env_config.h"
#include "services/net/dio_client.h"
#include "services/platform/web_authenticator.h"
#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "state/auth_state.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace AuthTest {

using nlohmann::ordered_json;

// Distinctive secrets: none of them may appear in a log or console line.
inline const QString kAccess = QStringLiteral("tok-SECRET-access-7f3a");
inline const QString kRefresh = QStringLiteral("tok-SECRET-refresh-91bc");
inline const QString kPassword = QStringLiteral("pw-SECRET-hunter2");
inline const QString kNewPassword = QStringLiteral("pw-SECRET-new-5521");
inline const QString kCode = QStringLiteral("code-SECRET-604182");
inline const QStringList kSecrets = {kAccess, kRefresh, kPassword, kNewPassword, kCode};

inline ordered_json userJson(const char* id = "u-1")
{
    return ordered_json{{"id", id}, {"email", "ana@example.com"}, {"name", "Ana"}};
}

inline ordered_json membership(const char* leaderId)
{
    return ordered_json{
        {"leaderId", leaderId}, {"leaderName", "Leader"}, {"leaderEmail", "leader@example.com"}};
}

// The "/auth/me" envelope; memberships null leaves the list out.
inline ordered_json sessionEnvelope(const ordered_json& memberships = nullptr)
{
    ordered_json data{{"userId", "u-1"}, {"hasOwnWorkspace", true}};
    if (!memberships.is_null()) {
        data["teamMemberships"] = memberships;
    }
    return ordered_json{{"status", "success"}, {"data", data}};
}

// Collects every message printed while alive and passes none on.
class LineCapture final {
public:
    LineCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&handle);
    }
    ~LineCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LineCapture(const LineCapture&) = delete;
    LineCapture& operator=(const LineCapture&) = delete;

    QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (s_current) {
            s_current->lines.append(text);
        }
    }
    static inline LineCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Tasks started without awaiting them are settled with the shared helper.
using ::settle;

// The test environment; construct in init(), destroy in cleanup().
class AuthEnv final {
public:
    AuthEnv()
    {
        QVERIFY(dir.isValid());
        PreferencesStore::instance().reloadFrom(dir.filePath(QStringLiteral("prefs.json")));
        HiveBootstrap::setDocumentsFolderForTesting(dir.filePath(QStringLiteral("Documents")));
        auto memory = std::make_unique<MemorySecureStore>();
        store = memory.get();
        SecureStore::setInstance(std::move(memory));
        auto scripted = std::make_unique<ScriptedWebAuthenticator>();
        web = scripted.get();
        WebAuthenticator::setInstance(std::move(scripted));
        QVERIFY(service.listen());
        const QString base = service.baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
        AuthState::instance().setAuthenticated(false);
        // Routes a test does not script fail loudly instead of hanging.
        service.on([](const FakeService::RecordedRequest&) { return true; },
                   [](const FakeService::RecordedRequest&) {
                       return FakeService::Reply::json({{"message", "unscripted"}}, 599);
                   });
    }

    ~AuthEnv()
    {
        WebAuthenticator::setInstance(nullptr);
        EnvConfig::setHostOverridesForTesting({});
        DioClient::resetForTesting();
        HiveBootstrap::setDocumentsFolderForTesting(QString());
    }

    [[nodiscard]] QString logFile() const
    {
        QFile file(FileLogger::getLogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Every log-file and console line written so far, for the secret checks.
    [[nodiscard]] QString everything() const
    {
        return logFile() + QLatin1Char('\n') + capture.lines.join(QLatin1Char('\n'));
    }

    [[nodiscard]] QStringList leakedSecrets() const
    {
        const QString all = everything();
        QStringList leaked;
        for (const QString& secret : kSecrets) {
            if (all.contains(secret)) {
                leaked.append(secret);
            }
        }
        return leaked;
    }

    // The secure entry synchronously (the memory store never suspends).
    [[nodiscard]] std::optional<QString> secure(const QString& key) const
    {
        auto result = settle(store->read(key));
        return result->done && result->value ? *result->value : std::nullopt;
    }
    void putSecure(const QString& key, const QString& value)
    {
        auto result = settle(store->write(key, value));
        QVERIFY(result->done && !result->error);
    }

    QTemporaryDir dir;
    LineCapture capture;
    FakeService service;
    MemorySecureStore* store = nullptr;
    ScriptedWebAuthenticator* web = nullptr;
};

} // namespace AuthTest

// Waits for a settled task; fails the test when it hangs or threw.
#define AUTH_AWAIT(settled)                                                                        \
    do {                                                                                           \
        const auto& s_ = (settled);                                                                \
        QVERIFY2(QTest::qWaitFor([&] { return s_->done; }, 5000), "operation hung");               \
        QVERIFY2(!s_->error, "operation threw");                                                   \
    } while (false)

// Compares two JSON values and prints both when they differ.
#define AUTH_JSON_COMPARE(actual, expected)                                                        \
    do {                                                                                           \
        const nlohmann::ordered_json a_ = (actual);                                                \
        const nlohmann::ordered_json e_ = (expected);                                              \
        QVERIFY2(a_ == e_, qPrintable(QString::fromStdString(a_.dump() + " != " + e_.dump())));    \
    } while (false)
