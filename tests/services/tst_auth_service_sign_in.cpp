#include "support/test_registry.h"

#include "tst_auth_service_env.h"

#include "support/test_clock.h"

#include "config/brand_config.h"
#include "services/net/dio_exception.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/auth/account_not_provisioned_exception.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/auth/user_canceled_sign_in_exception.h"
#include "utils/token_expiry.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <limits>
#include <memory>

using namespace AuthTest;

namespace {

const QString kAuthServiceSignInUserData = QStringLiteral("user_data");
const QString kAuthServiceSignInLastLeader = QStringLiteral("lastLeaderId");

QUrlQuery queryOf(std::initializer_list<std::pair<QString, QString>> items)
{
    QUrlQuery query;
    for (const auto& [key, value] : items) {
        query.addQueryItem(key, value);
    }
    return query;
}

// How a provider run ended.
enum class Ending { answeredTrue, answeredFalse, notProvisioned, canceledAtX };

} // namespace

class TestAuthServiceSignIn final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
    }

    void cleanup()
    {
        const QStringList leaked = m_env->leakedSecrets();
        m_auth.reset();
        m_env.reset();
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(QLatin1Char(','))));
    }

    void emailSignIn_data()
    {
        QTest::addColumn<ordered_json>("reply");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("accessStored");
        QTest::addColumn<bool>("pairStored");
        QTest::addColumn<qint64>("lifetimeSeconds");
        const auto user = userJson();
        QTest::newRow("pair with lifetime")
            << ordered_json{{"user", user},
                            {"access_token", kAccess.toStdString()},
                            {"refresh_token", kRefresh.toStdString()},
                            {"expires_in", 3600}}
            << true << true << true << qint64(3600);
        QTest::newRow("pair without lifetime lasts a day")
            << ordered_json{{"user", user},
                            {"access_token", kAccess.toStdString()},
                            {"refresh_token", kRefresh.toStdString()}}
            << true << true << true << qint64(86400);
        QTest::newRow("huge lifetime is clamped, never wraps")
            << ordered_json{{"user", user},
                            {"access_token", kAccess.toStdString()},
                            {"refresh_token", kRefresh.toStdString()},
                            {"expires_in", std::numeric_limits<qint64>::max()}}
            << true << true << true << qint64(kMaxTokenLifetimeSeconds);
        QTest::newRow("access token alone, no expiry")
            << ordered_json{{"user", user}, {"access_token", kAccess.toStdString()}} << true << true
            << false << qint64(0);
        QTest::newRow("no user stores nothing")
            << ordered_json{{"access_token", kAccess.toStdString()},
                            {"refresh_token", kRefresh.toStdString()}}
            << false << false << false << qint64(0);
        QTest::newRow("token of the wrong type fails")
            << ordered_json{{"user", user}, {"access_token", 42}} << false << false << false
            << qint64(0);
    }

    void emailSignIn()
    {
        QFETCH(ordered_json, reply);
        QFETCH(bool, succeeds);
        QFETCH(bool, accessStored);
        QFETCH(bool, pairStored);
        QFETCH(qint64, lifetimeSeconds);
        TestClock clock;
        PreferencesStore::instance().setString(kAuthServiceSignInLastLeader, QStringLiteral("L-1"));
        m_env->service.on("POST", "/auth/login", FakeService::Reply::json(reply));

        const auto result =
            settle(m_auth->signInWithEmail(QStringLiteral("ana@example.com"), kPassword));
        QVERIFY(QTest::qWaitFor([&] { return result->done; }, 5000));

        QCOMPARE(!result->error, succeeds);
        const auto sent = m_env->service.requestsTo("POST", "/auth/login");
        QCOMPARE(sent.size(), 1);
        AUTH_JSON_COMPARE(sent[0].json(), (ordered_json{{"email", "ana@example.com"},
                                                        {"password", kPassword.toStdString()},
                                                        {"origin", "mobile"}}));
        QCOMPARE(sent[0].header("X-Brand"), BrandConfig::brand().toUtf8());
        QCOMPARE(m_env->secure(QStringLiteral("access_token")).has_value(), accessStored);
        QCOMPARE(m_env->secure(QStringLiteral("refresh_token")).has_value(), pairStored);
        if (pairStored) {
            QCOMPARE(
                m_env->secure(QStringLiteral("token_expires_at")),
                std::optional(QString::number(clock.nowMicros() / 1000 + lifetimeSeconds * 1000)));
        } else {
            QVERIFY(!m_env->secure(QStringLiteral("token_expires_at")));
        }
        if (succeeds) {
            QCOMPARE(result->value->id(), QStringLiteral("u-1"));
            QCOMPARE(m_auth->currentUser()->id(), QStringLiteral("u-1"));
            QVERIFY(PreferencesStore::instance().contains(kAuthServiceSignInUserData));
            QCOMPARE(m_env->secure(QStringLiteral("user_id")),
                     std::optional(QStringLiteral("u-1")));
            QVERIFY(!PreferencesStore::instance().contains(kAuthServiceSignInLastLeader));
        } else {
            QVERIFY(
                m_env->capture.lines.join('\n').contains(QStringLiteral("Email sign in error: ")));
        }
        if (!reply.contains("user")) {
            QVERIFY(!m_auth->currentUser());
            QVERIFY(!PreferencesStore::instance().contains(kAuthServiceSignInUserData));
        }
    }

    void emailSignInPassesTheClientFailure()
    {
        m_env->service.on("POST", "/auth/login",
                          FakeService::Reply::json({{"message", "Invalid credentials"}}, 401));
        const auto result =
            settle(m_auth->signInWithEmail(QStringLiteral("a@example.com"), kPassword));
        QVERIFY(QTest::qWaitFor([&] { return result->done; }, 5000));
        QVERIFY(result->error);
        try {
            std::rethrow_exception(result->error);
        } catch (const DioException& error) {
            QCOMPARE(error.statusCode(), std::optional(401));
        } catch (...) {
            QFAIL("expected the client's failure unchanged");
        }
    }

    void providerAddressAndSettings()
    {
        m_env->web->failWith(WebAuthenticationError::Reason::cancelled);
        AUTH_AWAIT(settle(m_auth->signInWithProvider(QStringLiteral("microsoft-signin"))));
        AUTH_AWAIT(settle(m_auth->signInWithProvider(QStringLiteral("odd/name?x"))));

        QCOMPARE(m_env->web->runs().size(), 2);
        const auto& first = m_env->web->runs()[0];
        const QString scheme = BrandConfig::brand() + QStringLiteral("-auth");
        const QString encodedReturn = scheme + QStringLiteral("%3A%2F%2F");
        const QString state = QUrlQuery(first.address).queryItemValue(QStringLiteral("state"));
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{32}$")).match(state).hasMatch(),
                 qPrintable(state));
        QCOMPARE(first.address.toString(QUrl::FullyEncoded),
                 m_env->service.baseUrl() +
                     QStringLiteral("/oauth/microsoft-signin?origin=mobile&state=") + state +
                     QStringLiteral("&brand=") + BrandConfig::brand() +
                     QStringLiteral("&successPath=") + encodedReturn +
                     QStringLiteral("&failPath=") + encodedReturn);
        QCOMPARE(first.options.callbackScheme, scheme);
        QCOMPARE(first.options.timeout, std::chrono::milliseconds(300000));
        QVERIFY(first.options.preferEphemeral);
        QVERIFY(first.options.landingPageHtml.contains(
            QStringLiteral("<title>Access Granted</title>")));
        QVERIFY(
            first.options.landingPageHtml.contains(QStringLiteral("You may now close this page")));

        const auto& second = m_env->web->runs()[1];
        QCOMPARE(second.address.path(QUrl::FullyEncoded), QStringLiteral("/oauth/odd%2Fname%3Fx"));
        QVERIFY(QUrlQuery(second.address).queryItemValue(QStringLiteral("state")) != state);
        QVERIFY(m_env->capture.lines.join('\n').contains(
            QStringLiteral("[AuthService] microsoft-signin sign in error: ")));
    }

    void providerSignIn_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QUrlQuery>("callback");
        // "sent": echo the state sent; "": none; anything else is sent back instead.
        QTest::addColumn<QString>("state");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("accessStored");
        QTest::addColumn<bool>("refreshStored");
        QTest::addColumn<bool>("pending");
        const QString ms = QStringLiteral("microsoft-signin");
        const QString x = QStringLiteral("twitter");
        const QString sent = QStringLiteral("sent");
        const auto accessOnly = queryOf({{QStringLiteral("access_token"), kAccess}});
        const auto pair = queryOf({{QStringLiteral("access_token"), kAccess},
                                   {QStringLiteral("refresh_token"), kRefresh}});

        QTest::newRow("account not found, default description")
            << ms << queryOf({{QStringLiteral("error"), QStringLiteral("account_not_found")}})
            << sent << Ending::notProvisioned
            << AccountNotProvisionedException::defaultDescription() << false << false << false;
        QTest::newRow("account not found, own description")
            << ms
            << queryOf(
                   {{QStringLiteral("error"), QStringLiteral("account_not_found")},
                    {QStringLiteral("error_description"), QStringLiteral("Ask%20your%20admin")}})
            << sent << Ending::notProvisioned << QStringLiteral("Ask your admin") << false << false
            << false;
        QTest::newRow("X access denied is a cancel")
            << x << queryOf({{QStringLiteral("error"), QStringLiteral("access_denied")}}) << sent
            << Ending::canceledAtX << QString() << false << false << false;
        QTest::newRow("Microsoft access denied answers false")
            << ms << queryOf({{QStringLiteral("error"), QStringLiteral("access_denied")}}) << sent
            << Ending::answeredFalse << QString() << false << false << false;
        QTest::newRow("other state refused")
            << ms << pair << QStringLiteral("forged-state") << Ending::answeredFalse << QString()
            << false << false << false;
        QTest::newRow("missing state refused") << ms << pair << QString() << Ending::answeredFalse
                                               << QString() << false << false << false;
        QTest::newRow("temporary account waits for an e-mail")
            << ms << queryOf({{QStringLiteral("isTemporary"), QStringLiteral("true")}}) << sent
            << Ending::answeredTrue << QString() << false << false << true;
        QTest::newRow("no access token") << ms << QUrlQuery() << sent << Ending::answeredFalse
                                         << QString() << false << false << false;
        QTest::newRow("access token alone") << x << accessOnly << sent << Ending::answeredTrue
                                            << QString() << true << false << false;
        QTest::newRow("token pair")
            << ms << pair << sent << Ending::answeredTrue << QString() << true << true << false;
    }

    void providerSignIn()
    {
        QFETCH(QString, provider);
        QFETCH(QUrlQuery, callback);
        QFETCH(QString, state);
        QFETCH(Ending, ending);
        QFETCH(QString, description);
        QFETCH(bool, accessStored);
        QFETCH(bool, refreshStored);
        QFETCH(bool, pending);
        if (state == QLatin1String("sent")) {
            m_env->web->answerWith(callback);
        } else {
            m_env->web->answerWith(callback, state.isEmpty() ? std::nullopt : std::optional(state));
        }
        PreferencesStore::instance().setString(kAuthServiceSignInLastLeader, QStringLiteral("L-1"));
        m_env->service.on("GET", "/user/profile", FakeService::Reply::json({{"user", userJson()}}));

        const auto result = settle(m_auth->signInWithProvider(provider));
        QVERIFY(QTest::qWaitFor([&] { return result->done; }, 5000));

        switch (ending) {
        case Ending::answeredTrue:
        case Ending::answeredFalse:
            QVERIFY(!result->error);
            QCOMPARE(*result->value, ending == Ending::answeredTrue);
            break;
        case Ending::notProvisioned:
            try {
                std::rethrow_exception(result->error);
            } catch (const AccountNotProvisionedException& error) {
                QCOMPARE(error.errorDescription(), description);
                QCOMPARE(error.toString(),
                         QStringLiteral("AccountNotProvisionedException: ") + description);
            } catch (...) {
                QFAIL("expected AccountNotProvisionedException");
            }
            break;
        case Ending::canceledAtX:
            try {
                std::rethrow_exception(result->error);
            } catch (const UserCanceledSignInException&) {
            } catch (...) {
                QFAIL("expected UserCanceledSignInException");
            }
            break;
        }
        QCOMPARE(m_env->secure(QStringLiteral("access_token")).has_value(), accessStored);
        QCOMPARE(m_env->secure(QStringLiteral("refresh_token")).has_value(), refreshStored);
        QCOMPARE(m_env->secure(QStringLiteral("token_expires_at")).has_value(), refreshStored);
        QCOMPARE(m_auth->pendingStateKey().has_value(), pending);
        if (pending) {
            QCOMPARE(*m_auth->pendingStateKey(), m_env->web->lastSentState());
        }
        // A signed-in provider run reads the profile and drops the delegation.
        QCOMPARE(m_auth->currentUser().has_value(), accessStored);
        QCOMPARE(m_env->service.count("GET", "/user/profile"), accessStored ? 1 : 0);
        QCOMPARE(PreferencesStore::instance().contains(kAuthServiceSignInLastLeader),
                 !accessStored);
    }

    void emailVerification_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("success");
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<bool>("networkError");
        QTest::addColumn<ordered_json>("data");
        using Reply = FakeService::Reply;
        QTest::newRow("200 with the key")
            << Reply::json({{"verificationKey", "vk-1"}, {"message", "Sent"}, {"extra", 1}}) << true
            << true << std::optional(200) << std::optional<QString>() << false
            << ordered_json{{"verificationKey", "vk-1"}, {"message", "Sent"}};
        QTest::newRow("200 with absent values")
            << Reply::json(ordered_json::object()) << true << true << std::optional(200)
            << std::optional<QString>() << false
            << ordered_json{{"verificationKey", nullptr}, {"message", nullptr}};
        QTest::newRow("201 is a failure")
            << Reply::json({{"message", "x"}}, 201) << true << false << std::optional(201)
            << std::optional<QString>() << false << ordered_json();
        QTest::newRow("200 without a body is a failure")
            << Reply::empty(200) << true << false << std::optional(200) << std::optional<QString>()
            << false << ordered_json();
        QTest::newRow("refusal keeps the message")
            << Reply::json({{"message", " Email in use "}}, 409) << true << false
            << std::optional(409) << std::optional(QStringLiteral("Email in use")) << false
            << ordered_json();
        QTest::newRow("unreachable") << Reply::empty(200) << false << false << std::optional<int>()
                                     << std::optional<QString>() << true << ordered_json();
    }

    void emailVerification()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(bool, reachable);
        QFETCH(bool, success);
        QFETCH(std::optional<int>, status);
        QFETCH(std::optional<QString>, message);
        QFETCH(bool, networkError);
        QFETCH(ordered_json, data);
        m_env->service.on("POST", "/oauth/verify-email", reply);
        if (!reachable) {
            m_env->service.close();
        }

        const auto result = settle(m_auth->initiateEmailVerification(
            QStringLiteral("ana@example.com"), QStringLiteral("sk-1")));
        AUTH_AWAIT(result);

        const AuthOutcome& outcome = *result->value;
        QCOMPARE(outcome.success, success);
        QCOMPARE(outcome.statusCode, status);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.isNetworkError, networkError);
        QCOMPARE(outcome.data.has_value(), success);
        if (success) {
            AUTH_JSON_COMPARE(outcome.data->json(), data);
        }
        if (reachable) {
            AUTH_JSON_COMPARE(m_env->service.requestsTo("POST", "/oauth/verify-email")[0].json(),
                              (ordered_json{{"stateKey", "sk-1"},
                                            {"email", "ana@example.com"},
                                            {"origin", "mobile"}}));
        }
    }

    void codeVerification_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("accessStored");
        QTest::addColumn<bool>("refreshStored");
        QTest::addColumn<bool>("userSet");
        using Reply = FakeService::Reply;
        QTest::newRow("pair and user") << Reply::json({{"access_token", kAccess.toStdString()},
                                                       {"refresh_token", kRefresh.toStdString()},
                                                       {"user", userJson()}})
                                       << true << true << true << true;
        QTest::newRow("access token alone, minimal user")
            << Reply::json({{"access_token", kAccess.toStdString()}, {"user", {{"id", "u-1"}}}})
            << true << true << false << false;
        QTest::newRow("user that does not read still succeeds")
            << Reply::json({{"access_token", kAccess.toStdString()},
                            {"user", {{"id", 3}, {"email", "a@example.com"}}}})
            << true << true << false << false;
        QTest::newRow("no access token")
            << Reply::json({{"ok", true}}) << false << false << false << false;
        QTest::newRow("refused") << Reply::json({{"message", "bad code"}}, 400) << false << false
                                 << false << false;
    }

    void codeVerification()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(bool, answer);
        QFETCH(bool, accessStored);
        QFETCH(bool, refreshStored);
        QFETCH(bool, userSet);
        // A temporary provider account first, so the pending key is set.
        m_env->web->answerWith(queryOf({{QStringLiteral("isTemporary"), QStringLiteral("true")}}));
        AUTH_AWAIT(settle(m_auth->signInWithProvider(QStringLiteral("twitter"))));
        QVERIFY(m_auth->pendingStateKey());
        const QString stateKey = *m_auth->pendingStateKey();
        m_env->service.on("POST", "/oauth/verify-otp", reply);

        const auto result =
            settle(m_auth->verifyOTPAndCreateAccount(kCode, stateKey, QStringLiteral("vk-1")));
        AUTH_AWAIT(result);

        QCOMPARE(*result->value, answer);
        AUTH_JSON_COMPARE(m_env->service.requestsTo("POST", "/oauth/verify-otp")[0].json(),
                          (ordered_json{{"otp", kCode.toStdString()},
                                        {"verificationKey", "vk-1"},
                                        {"stateKey", stateKey.toStdString()},
                                        {"origin", "mobile"}}));
        QCOMPARE(m_auth->pendingStateKey().has_value(), !answer);
        QCOMPARE(m_env->secure(QStringLiteral("access_token")).has_value(), accessStored);
        QCOMPARE(m_env->secure(QStringLiteral("refresh_token")).has_value(), refreshStored);
        QCOMPARE(m_auth->currentUser().has_value(), userSet);
        QCOMPARE(PreferencesStore::instance().contains(kAuthServiceSignInUserData), userSet);
    }

    void passwordReset_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("success");
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<bool>("networkError");
        QTest::addColumn<ordered_json>("data");
        using Reply = FakeService::Reply;
        const auto none = std::optional<QString>();
        for (const bool verify : {false, true}) {
            const char* op = verify ? "verify" : "request";
            QTest::addRow("%s: 201 with a body", op)
                << verify << Reply::json({{"sent", true}}, 201) << true << true
                << std::optional(200) << none << false << ordered_json{{"sent", true}};
            QTest::addRow("%s: 204 without a body", op)
                << verify << Reply::empty(204) << true << true << std::optional(200) << none
                << false << ordered_json::object();
            QTest::addRow("%s: list body gives empty data", op)
                << verify << Reply::json(ordered_json::array({1})) << true << true
                << std::optional(200) << none << false << ordered_json::object();
            QTest::addRow("%s: error text used when no message", op)
                << verify << Reply::json({{"error", "expired"}}, 400) << true << false
                << std::optional(400) << std::optional(QStringLiteral("expired")) << false
                << ordered_json();
            QTest::addRow("%s: blank message, no fallback", op)
                << verify << Reply::json({{"message", "   "}, {"error", "expired"}}, 400) << true
                << false << std::optional(400) << none << false << ordered_json();
            QTest::addRow("%s: null message falls back", op)
                << verify << Reply::json({{"message", nullptr}, {"error", "expired"}}, 400) << true
                << false << std::optional(400) << std::optional(QStringLiteral("expired")) << false
                << ordered_json();
            QTest::addRow("%s: list body has no message", op)
                << verify << Reply::json(ordered_json::array({"expired"}), 400) << true << false
                << std::optional(400) << none << false << ordered_json();
            QTest::addRow("%s: unreachable", op)
                << verify << Reply::empty(200) << false << false << std::optional<int>() << none
                << true << ordered_json();
        }
    }

    void passwordReset()
    {
        QFETCH(bool, verify);
        QFETCH(FakeService::Reply, reply);
        QFETCH(bool, reachable);
        QFETCH(bool, success);
        QFETCH(std::optional<int>, status);
        QFETCH(std::optional<QString>, message);
        QFETCH(bool, networkError);
        QFETCH(ordered_json, data);
        const QString path = verify ? QStringLiteral("/auth/reset-password/verify")
                                    : QStringLiteral("/auth/reset-password/request");
        m_env->service.on("POST", path, reply);
        if (!reachable) {
            m_env->service.close();
        }

        const auto result =
            verify ? settle(m_auth->resetPassword(QStringLiteral("ana@example.com"), kNewPassword,
                                                  kCode))
                   : settle(m_auth->requestPasswordReset(QStringLiteral("ana@example.com")));
        AUTH_AWAIT(result);

        const AuthOutcome& outcome = *result->value;
        QCOMPARE(outcome.success, success);
        QCOMPARE(outcome.statusCode, status);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.isNetworkError, networkError);
        QCOMPARE(outcome.data.has_value(), success);
        if (success) {
            AUTH_JSON_COMPARE(outcome.data->json(), data);
        }
        if (reachable) {
            const ordered_json expected =
                verify ? ordered_json{{"email", "ana@example.com"},
                                      {"token", kCode.toStdString()},
                                      {"newPassword", kNewPassword.toStdString()}}
                       : ordered_json{{"email", "ana@example.com"}};
            AUTH_JSON_COMPARE(m_env->service.requestsTo("POST", path)[0].json(), expected);
        }
    }

    void changePassword_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<bool>("answer");
        QTest::newRow("accepted") << FakeService::Reply::json({{"ok", true}}) << true;
        QTest::newRow("refused") << FakeService::Reply::json({{"message", "wrong"}}, 400) << false;
    }

    void changePassword()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(bool, answer);
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->service.on("POST", "/auth/update-password", reply);

        const auto result = settle(m_auth->changePassword(kPassword, kNewPassword));
        AUTH_AWAIT(result);

        QCOMPARE(*result->value, answer);
        const auto sent = m_env->service.requestsTo("POST", "/auth/update-password");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].header("Authorization"), "Bearer " + kAccess.toUtf8());
        AUTH_JSON_COMPARE(sent[0].json(),
                          (ordered_json{{"currentPassword", kPassword.toStdString()},
                                        {"newPassword", kNewPassword.toStdString()}}));
    }

    void accountDeletionPassesFailuresOn()
    {
        m_env->service.on("POST", "/auth/delete-account/request",
                          FakeService::Reply::json({}, 500));
        m_env->service.on("POST", "/auth/delete-account/confirm",
                          FakeService::Reply::json({{"ok", true}}));
        m_env->service.on("POST", "/oauth/apple/revoke", FakeService::Reply::json({}, 500));

        const auto requested = settle(m_auth->requestAccountDeletion());
        QVERIFY(QTest::qWaitFor([&] { return requested->done; }, 5000));
        QVERIFY(requested->error);
        AUTH_AWAIT(settle(m_auth->confirmAccountDeletion(kCode)));
        AUTH_JSON_COMPARE(
            m_env->service.requestsTo("POST", "/auth/delete-account/confirm")[0].json(),
            (ordered_json{{"token", kCode.toStdString()}}));
        AUTH_AWAIT(settle(m_auth->revokeAppleToken()));
        QCOMPARE(m_env->service.count("POST", "/oauth/apple/revoke"), 1);
        const QString lines = m_env->capture.lines.join('\n');
        QVERIFY(lines.contains(QStringLiteral("[AuthService] Request account deletion error: ")));
        QVERIFY(
            lines.contains(QStringLiteral("[AuthService] Apple token revocation (non-fatal): ")));
    }

    void signOut_data()
    {
        QTest::addColumn<bool>("withTokens");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("with tokens") << true << true;
        QTest::newRow("without tokens") << false << true;
        QTest::newRow("service unreachable") << true << false;
    }

    void signOut()
    {
        QFETCH(bool, withTokens);
        QFETCH(bool, reachable);
        // A signed-in session with all its stored parts.
        m_env->service.on("POST", "/auth/login",
                          FakeService::Reply::json({{"user", userJson()},
                                                    {"access_token", kAccess.toStdString()},
                                                    {"refresh_token", kRefresh.toStdString()}}));
        m_env->service.on("POST", "/auth/logout", FakeService::Reply::json({{"ok", true}}));
        AUTH_AWAIT(settle(m_auth->signInWithEmail(QStringLiteral("ana@example.com"), kPassword)));
        AUTH_AWAIT(settle(m_auth->clearTokens()));
        if (withTokens) {
            AUTH_AWAIT(settle(m_auth->storeTokenPair(kAccess, 3600, kRefresh)));
        }
        auto& prefs = PreferencesStore::instance();
        prefs.setString(kAuthServiceSignInLastLeader, QStringLiteral("L-1"));
        prefs.setString(QStringLiteral("profile_data"), QStringLiteral("{\"name\":\"Ana\"}"));
        prefs.setInt(QStringLiteral("profile_data_time"), 1);
        prefs.setString(QStringLiteral("user_prompts_data"), QStringLiteral("{}"));
        prefs.setString(QStringLiteral("leader_context_L-1_data"), QStringLiteral("{}"));
        prefs.setString(QStringLiteral("scope.currentSubjectId"), QStringLiteral("s-1"));
        prefs.setString(QStringLiteral("scope.L-1.currentSubjectId"), QStringLiteral("s-2"));
        prefs.setString(QStringLiteral("theme_mode"), QStringLiteral("dark"));
        AuthState::instance().setAuthenticated(true);
        if (!reachable) {
            m_env->service.close();
        }
        // A demonstration still running ends with the session.
        OnboardingHttpOverride::set(&DioClient::instance());

        const auto result = settle(m_auth->signOut(QStringLiteral("user_manual_drawer")));
        AUTH_AWAIT(result);
        QVERIFY(!OnboardingHttpOverride::isActive());

        QVERIFY(!m_auth->currentUser());
        QVERIFY(!m_auth->sessionContext());
        QVERIFY(!AuthState::instance().isAuthenticated());
        for (const char* key : {"access_token", "refresh_token", "token_expires_at"}) {
            QVERIFY2(!m_env->secure(QLatin1String(key)), key);
        }
        QCOMPARE(m_env->secure(QStringLiteral("user_id")), std::optional(QStringLiteral("u-1")));
        for (const char* key :
             {"user_data", "lastLeaderId", "profile_data", "profile_data_time", "user_prompts_data",
              "leader_context_L-1_data", "scope.currentSubjectId", "scope.L-1.currentSubjectId"}) {
            QVERIFY2(!prefs.contains(QLatin1String(key)), key);
        }
        QCOMPARE(prefs.getString(QStringLiteral("theme_mode")),
                 std::optional(QStringLiteral("dark")));
        QVERIFY(m_env->logFile().contains(
            QStringLiteral("[SIGNOUT] reason=user_manual_drawer logoutAll=false")));
        if (!reachable) {
            return;
        }
        const auto sent = m_env->service.requestsTo("POST", "/auth/logout");
        QCOMPARE(sent.size(), 1);
        if (withTokens) {
            AUTH_JSON_COMPARE(
                sent[0].json(),
                (ordered_json{{"refresh_token", kRefresh.toStdString()}, {"logout_all", false}}));
            QCOMPARE(sent[0].header("Authorization"), "Bearer " + kAccess.toUtf8());
        } else {
            AUTH_JSON_COMPARE(sent[0].json(), (ordered_json{{"logout_all", false}}));
            QVERIFY(!sent[0].hasHeader("Authorization"));
        }
        QVERIFY(sent[0].header("Content-Type").startsWith("application/json"));
    }

    void signOutWithAFailingStoreStillEnds()
    {
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->store->setFailing(true);
        m_env->service.on("POST", "/auth/logout", FakeService::Reply::json({{"ok", true}}));
        AUTH_AWAIT(settle(m_auth->signOut(QStringLiteral("dio_session_expired"))));
        QCOMPARE(m_env->service.count("POST", "/auth/logout"), 1);
        QVERIFY(
            m_env->logFile().contains(QStringLiteral("[AUTH_DIAG] clearTokens KEYCHAIN_ERROR: ")));
    }

    void linesHoldNoSecret()
    {
        // Every operation that handles a secret, on success and on failure paths; cleanup()
        // then searches the log file and the console lines for each secret.
        m_env->service.on("POST", "/auth/login",
                          FakeService::Reply::json({{"user", userJson()},
                                                    {"access_token", kAccess.toStdString()},
                                                    {"refresh_token", kRefresh.toStdString()}}));
        m_env->service.on("POST", "/auth/update-password", FakeService::Reply::json({}, 400));
        m_env->service.on("POST", "/oauth/verify-otp", FakeService::Reply::json({}, 400));
        m_env->service.on("POST", "/auth/reset-password/verify", FakeService::Reply::json({}, 400));
        m_env->service.on("GET", "/auth/me", FakeService::Reply::json({}, 500));
        m_env->service.on("GET", "/user/profile", FakeService::Reply::json({{"user", userJson()}}));
        m_env->service.on("POST", "/auth/logout", FakeService::Reply::json({}, 500));
        m_auth->setRetryDelayBaseForTesting(std::chrono::milliseconds(1));

        AUTH_AWAIT(settle(m_auth->signInWithEmail(QStringLiteral("ana@example.com"), kPassword)));
        AUTH_AWAIT(settle(m_auth->fetchSessionContextWithRetry()));
        AUTH_AWAIT(settle(m_auth->changePassword(kPassword, kNewPassword)));
        AUTH_AWAIT(settle(
            m_auth->verifyOTPAndCreateAccount(kCode, QStringLiteral("s"), QStringLiteral("v"))));
        AUTH_AWAIT(
            settle(m_auth->resetPassword(QStringLiteral("a@example.com"), kNewPassword, kCode)));
        m_env->web->answerWith(queryOf({{QStringLiteral("access_token"), kAccess},
                                        {QStringLiteral("refresh_token"), kRefresh}}));
        AUTH_AWAIT(settle(m_auth->signInWithProvider(QStringLiteral("microsoft-signin"))));
        m_env->web->answerWith(queryOf({{QStringLiteral("access_token"), kAccess}}),
                               QStringLiteral("forged"));
        AUTH_AWAIT(settle(m_auth->signInWithProvider(QStringLiteral("microsoft-signin"))));
        AUTH_AWAIT(settle(m_auth->signOut(QStringLiteral("user_initiated_rail_menu"))));
        QVERIFY(!m_env->logFile().isEmpty());
        QVERIFY(!m_env->capture.lines.isEmpty());
    }

private:
    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
};

KELD_TEST(TestAuthServiceSignIn);
#include "tst_auth_service_sign_in.moc"
