#include "support/await_task.h"
#include "support/json_metatype.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "tst_dio_client_support.h"

#include "config/brand_config.h"
#include "utils/token_expiry.h"

#include <QTcpServer>
#include <QTest>

#include <nlohmann/json.hpp>

#include <limits>

using namespace std::chrono_literals;
using namespace DioTestSupport;
using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

namespace {

const QString kOldAccess = QStringLiteral("tok-SECRET-access-old");
const QString kOldRefresh = QStringLiteral("tok-SECRET-refresh-old");
const QString kNewAccess = QStringLiteral("tok-SECRET-access-new");
const QString kNewRefresh = QStringLiteral("tok-SECRET-refresh-new");

QByteArray bearer(const QString& token)
{
    return "Bearer " + token.toUtf8();
}

} // namespace

class TestDioClient final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
    }

    void cleanup()
    {
        // No token of any test may reach the diagnostic file or the console.
        const QString log = m.logText();
        const QString console = m.consoleText();
        m.tearDown();
        QVERIFY2(!log.contains(QLatin1String("SECRET")), qPrintable(log));
        QVERIFY2(!console.contains(QLatin1String("SECRET")), qPrintable(console));
    }

    void urlResolution_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("host");
        QTest::addColumn<QString>("authBase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("api path stays relative")
            << "/tasks" << int(MicroserviceHost::api) << "http://auth.test"
            << "/tasks";
        QTest::newRow("missing slash is added before the auth base")
            << "tasks" << int(MicroserviceHost::auth) << "http://auth.test"
            << "http://auth.test/tasks";
        QTest::newRow("one trailing slash of the base is dropped")
            << "/me" << int(MicroserviceHost::auth) << "http://auth.test/"
            << "http://auth.test/me";
        QTest::newRow("absolute address in any case is kept")
            << "HTTPS://Files.Example/a?b=1" << int(MicroserviceHost::sm) << "http://auth.test"
            << "HTTPS://Files.Example/a?b=1";
        QTest::newRow("websocket address is kept")
            << "wss://stream.example/x" << int(MicroserviceHost::auth) << "http://auth.test"
            << "wss://stream.example/x";
    }

    void urlResolution()
    {
        QFETCH(QString, path);
        QFETCH(int, host);
        QFETCH(QString, authBase);
        QFETCH(QString, expected);
        EnvConfig::setHostOverridesForTesting({m.fake().baseUrl(), authBase, {}, {}});
        QCOMPARE(DioClient::url(path, static_cast<MicroserviceHost>(host)), expected);
    }

    void hookHeadersReplaceTheCallersAndLogWithoutTheToken()
    {
        m.storeTokens(kOldAccess, kOldRefresh, 3600'000);
        m.fake().on("GET", QStringLiteral("/tasks"), Reply::json(Json{{"ok", true}}));
        auto request = HttpRequest::get(QStringLiteral("/tasks"));
        request.setHeader("Authorization", "Bearer caller");
        request.setHeader("X-Client-Type", "DESKTOP");
        request.setHeader("X-Custom", "kept");
        const auto response = TestAwait::awaitTask(DioClient::instance().request(request));
        QCOMPARE(response.statusCode(), 200);

        const auto sent = m.fake().requestsTo("GET", QStringLiteral("/tasks"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].header("Authorization"), bearer(kOldAccess));
        QCOMPARE(sent[0].header("x-client-type"), QByteArray("MOBILE"));
        QCOMPARE(sent[0].header("X-Brand"), BrandConfig::brand().toUtf8());
        QCOMPARE(sent[0].header("X-Custom"), QByteArray("kept"));

        const QString url = m.fake().baseUrl() + QStringLiteral("/tasks");
        const QString log = m.logText();
        QVERIFY2(log.contains(QStringLiteral("] [REQUEST] GET ") + url + QLatin1Char('\n')),
                 qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("[DIO_REQ] path=/tasks token_present=true\n")));
        QVERIFY(log.contains(QStringLiteral("[RESPONSE] GET ") + url + QStringLiteral(" - 200\n")));
    }

    void noStoredTokenSendsNoAuthorization()
    {
        m.fake().on("GET", QStringLiteral("/tasks"), Reply::json(Json::object()));
        // A valid expiry without a token: no refresh, just no bearer.
        TestAwait::awaitTask(m.store().write(QStringLiteral("token_expires_at"),
                                             QString::number(m.nowMillis() + 3600'000)));
        TestAwait::awaitTask(
            DioClient::instance().request(HttpRequest::get(QStringLiteral("/tasks"))));
        const auto sent = m.fake().requestsTo("GET", QStringLiteral("/tasks"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent[0].hasHeader("Authorization"));
        QVERIFY(m.logText().contains(QStringLiteral("[DIO_REQ] path=/tasks token_present=false")));
    }

    void skipAuthInterceptorSendsOnlyTheClientHeaders()
    {
        m.storeTokens(kOldAccess, kOldRefresh, -60'000);
        m.m_session = SessionContext(SessionContext::Fields{.userId = QStringLiteral("u-1")});
        PreferencesStore::instance().setString(QStringLiteral("lastLeaderId"),
                                               QStringLiteral("leader-9"));
        m.fake().on("GET", QStringLiteral("/files/a"), Reply::bytes("x"));
        auto request = HttpRequest::get(QStringLiteral("/files/a"));
        request.skipAuthInterceptor = true;
        TestAwait::awaitTask(DioClient::instance().request(request));

        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 0);
        const auto sent = m.fake().requestsTo("GET", QStringLiteral("/files/a"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent[0].hasHeader("Authorization"));
        QVERIFY(!sent[0].hasHeader("X-Morvesta-Effected-Id"));
        QCOMPARE(sent[0].header("x-client-type"), QByteArray("MOBILE"));
        QCOMPARE(sent[0].header("X-Brand"), BrandConfig::brand().toUtf8());
        QVERIFY(!m.logText().contains(QLatin1String("[DIO_REQ]")));
    }

    // The calls that open a session, and any call that skips authentication, never run the
    // token step: a stale or missing expiry refreshes nothing ahead of them.
    void sessionlessCallsRunNoTokenStep_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("skipAuth");
        QTest::addColumn<bool>("expiryStored");
        QTest::newRow("sign-in, old expiry") << "/auth/login" << false << true;
        QTest::newRow("sign-in, no expiry") << "/auth/login" << false << false;
        QTest::newRow("sign-up, old expiry") << "/auth/signup" << false << true;
        QTest::newRow("one-time code, no expiry") << "/oauth/verify-otp" << false << false;
        QTest::newRow("e-mail code, old expiry") << "/oauth/verify-email" << false << true;
        QTest::newRow("password reset, old expiry")
            << "/auth/reset-password/request" << false << true;
        QTest::newRow("provider sign-in, no expiry") << "/auth/google/desktop" << false << false;
        QTest::newRow("skipAuthInterceptor, old expiry") << "/files/a" << true << true;
        QTest::newRow("skipAuthInterceptor, no expiry") << "/files/a" << true << false;
    }

    void sessionlessCallsRunNoTokenStep()
    {
        QFETCH(QString, path);
        QFETCH(bool, skipAuth);
        QFETCH(bool, expiryStored);
        m.storeTokens(kOldAccess, kOldRefresh, -60'000);
        if (!expiryStored) {
            TestAwait::awaitTask(m.store().remove(QStringLiteral("token_expires_at")));
        }
        m.fake().on("POST", QStringLiteral("/auth/refresh"),
                    Reply::json(Json{{"access_token", kNewAccess.toStdString()}}));
        m.fake().on("POST", path, Reply::json(Json{{"ok", true}}));
        auto request = HttpRequest::post(DioClient::url(path, MicroserviceHost::auth),
                                         Json{{"email", "a@example.com"}});
        request.skipAuthInterceptor = skipAuth;
        TestAwait::awaitTask(DioClient::instance().request(request));

        const auto& sent = m.fake().requests();
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().path, path);
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 0);
        QVERIFY(!m.consoleText().contains(QLatin1String("refreshing before")));
        QVERIFY(!m.consoleText().contains(QLatin1String("Proactive refresh FAILED")));
        QCOMPARE(m.stored(QStringLiteral("access_token")), std::optional<QString>(kOldAccess));
    }

    // The token step still runs for an ordinary call on the sign-in host.
    void anOrdinaryAuthHostCallRefreshesFirst()
    {
        m.storeTokens(kOldAccess, kOldRefresh, -60'000);
        m.fake().on("POST", QStringLiteral("/auth/refresh"),
                    Reply::json(Json{{"access_token", kNewAccess.toStdString()}}));
        m.fake().on("POST", QStringLiteral("/auth/update-password"),
                    Reply::json(Json{{"ok", true}}));
        TestAwait::awaitTask(DioClient::instance().request(HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/update-password"), MicroserviceHost::auth),
            Json::object())));
        QStringList posted;
        for (const auto& sent : m.fake().requests()) {
            if (sent.method == "POST") {
                posted.append(sent.path);
            }
        }
        QCOMPARE(posted, (QStringList{QStringLiteral("/auth/refresh"),
                                      QStringLiteral("/auth/update-password")}));
        const auto update = m.fake().requestsTo("POST", QStringLiteral("/auth/update-password"));
        QCOMPARE(update.first().header("Authorization"), bearer(kNewAccess));
    }

    void requestLogData_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("200 characters logged whole")
            << Json(std::string(200, 'a'))
            << QStringLiteral(" [Data: ") + QString(200, QLatin1Char('a')) + QStringLiteral("]");
        QTest::newRow("201 characters cut to 200 and ...")
            << Json(std::string(201, 'b'))
            << QStringLiteral(" [Data: ") + QString(200, QLatin1Char('b')) + QStringLiteral("...]");
        QTest::newRow("secret members masked")
            << Json{{"email", "a@b.c"}, {"password", "pw-SECRET-1"}, {"stateKey", "SECRET-s"}}
            << QStringLiteral(" [Data: {email: a@b.c, password: ***, stateKey: ***}]");
    }

    void requestLogData()
    {
        QFETCH(Json, body);
        QFETCH(QString, expected);
        m.fake().on("POST", QStringLiteral("/echo"), Reply::empty(204));
        TestAwait::awaitTask(
            DioClient::instance().request(HttpRequest::post(QStringLiteral("/echo"), body)));
        const QString line = QStringLiteral("[REQUEST] POST ") + m.fake().baseUrl() +
                             QStringLiteral("/echo") + expected + QLatin1Char('\n');
        QVERIFY2(m.logText().contains(line), qPrintable(m.logText()));
    }

    void queryValuesWithSecretNamesAreMaskedInTheLog()
    {
        m.fake().on("GET", QStringLiteral("/oauth/callback"), Reply::empty(204));
        auto request = HttpRequest::get(QStringLiteral("/oauth/callback"));
        request.query = {{QStringLiteral("state"), QStringLiteral("s1")},
                         {QStringLiteral("code"), QStringLiteral("SECRET-code-1")}};
        TestAwait::awaitTask(DioClient::instance().request(request));
        QCOMPARE(
            m.fake().requestsTo("GET", QStringLiteral("/oauth/callback"))[0].query.queryItemValue(
                QStringLiteral("code")),
            QStringLiteral("SECRET-code-1"));
        QVERIFY(m.logText().contains(QStringLiteral("/oauth/callback?state=s1&code=***")));
    }

    void delegationHeaders_data()
    {
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<QString>("leaderId");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expected");
        QTest::newRow("another leader's workspace") << true << "leader-9"
                                                    << "/tasks" << true;
        QTest::newRow("own id as leader adds nothing") << true << "u-1"
                                                       << "/tasks" << false;
        QTest::newRow("empty leader adds nothing") << true << ""
                                                   << "/tasks" << false;
        QTest::newRow("no session context adds nothing") << false << "leader-9"
                                                         << "/tasks" << false;
        QTest::newRow("oauth address adds nothing") << true << "leader-9"
                                                    << "/oauth/x" << false;
        QTest::newRow("auth address adds nothing") << true << "leader-9"
                                                   << "/auth/me" << false;
        QTest::newRow("consent address adds nothing") << true << "leader-9"
                                                      << "/user/ai-consent" << false;
    }

    void delegationHeaders()
    {
        QFETCH(bool, hasSession);
        QFETCH(QString, leaderId);
        QFETCH(QString, path);
        QFETCH(bool, expected);
        m.storeTokens(kOldAccess, kOldRefresh, 3600'000);
        if (hasSession) {
            m.m_session = SessionContext(SessionContext::Fields{.userId = QStringLiteral("u-1")});
        }
        PreferencesStore::instance().setString(QStringLiteral("lastLeaderId"), leaderId);
        m.fake().on("GET", path, Reply::empty(204));
        TestAwait::awaitTask(DioClient::instance().request(HttpRequest::get(path)));
        const auto sent = m.fake().requestsTo("GET", path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].hasHeader("X-Morvesta-Effected-Id"), expected);
        QCOMPARE(sent[0].hasHeader("X-Morvesta-Effector-Id"), expected);
        if (expected) {
            QCOMPARE(sent[0].header("X-Morvesta-Effected-Id"), QByteArray("leader-9"));
            QCOMPARE(sent[0].header("X-Morvesta-Effector-Id"), QByteArray("u-1"));
        }
    }

    void expiry_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("expired");
        const qint64 now = TestClock::kDefaultStartMicros / 1000;
        QTest::newRow("exactly 10 s ahead is valid")
            << std::optional<QString>(QString::number(now + 10'000)) << false;
        QTest::newRow("9 s ahead is expired")
            << std::optional<QString>(QString::number(now + 9'000)) << true;
        QTest::newRow("an hour ahead is valid")
            << std::optional<QString>(QString::number(now + 3600'000)) << false;
        QTest::newRow("missing counts as expired") << std::optional<QString>() << true;
        QTest::newRow("non-numeric counts as expired")
            << std::optional<QString>(QStringLiteral("soon")) << true;
    }

    void expiry()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, expired);
        if (stored) {
            TestAwait::awaitTask(m.store().write(QStringLiteral("token_expires_at"), *stored));
        }
        QCOMPARE(TestAwait::awaitTask(DioClient::instance().isAccessTokenExpired()), expired);
        QCOMPARE(m.logText().contains(QLatin1String("expiresAtStr=NULL, assuming expired")),
                 !stored.has_value());
    }

    void tenConcurrentRequestsShareOneRefresh()
    {
        m.storeTokens(kOldAccess, kOldRefresh, 5'000);
        m.fake().on("POST", QStringLiteral("/auth/refresh"),
                    Reply::json(Json{{"access_token", kNewAccess.toStdString()},
                                     {"refresh_token", kNewRefresh.toStdString()},
                                     {"expires_in", 3600}})
                        .withDelay(100ms));
        m.fake().on("GET", QStringLiteral("/tasks/*"), Reply::json(Json::object()));
        QList<std::shared_ptr<Pending>> pending;
        for (int i = 0; i < 10; ++i) {
            pending.append(start(HttpRequest::get(QStringLiteral("/tasks/%1").arg(i))));
        }
        for (const auto& one : pending) {
            QTRY_VERIFY_WITH_TIMEOUT(one->done, 5000);
            QVERIFY(one->response.has_value());
        }
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 1);
        int carried = 0;
        for (const auto& sent : m.fake().requests()) {
            if (sent.path.startsWith(QLatin1String("/tasks/"))) {
                QCOMPARE(sent.header("Authorization"), bearer(kNewAccess));
                ++carried;
            }
        }
        QCOMPARE(carried, 10);

        const auto refresh = m.fake().requestsTo("POST", QStringLiteral("/auth/refresh"))[0];
        QVERIFY(refresh.json() == (Json{{"refresh_token", kOldRefresh.toStdString()}}));
        QVERIFY(!refresh.hasHeader("Authorization"));
        QCOMPARE(refresh.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(refresh.header("X-Brand"), BrandConfig::brand().toUtf8());
        QCOMPARE(refresh.header("x-client-type"), QByteArray("MOBILE"));

        QCOMPARE(m.stored(QStringLiteral("access_token")), std::optional<QString>(kNewAccess));
        QCOMPARE(m.stored(QStringLiteral("refresh_token")), std::optional<QString>(kNewRefresh));
        QCOMPARE(m.stored(QStringLiteral("token_expires_at")),
                 std::optional<QString>(QString::number(m.nowMillis() + 3600'000)));
        QVERIFY(m.logText().contains(QLatin1String("[TOKEN_REFRESH] SUCCESS (expires_in: 3600s)")));
        QVERIFY(m.logText().contains(QLatin1String("[REQUEST] POST ") + m.fake().baseUrl() +
                                     QLatin1String("/auth/refresh [Data: {refresh_token: ***}]")));
    }

    // The refresh is shared: the caller that happened to start it going away (its owner's
    // token cancelled) aborts only its own request, and the others go on with the new token.
    void aCancelledStarterLeavesTheSharedRefresh()
    {
        m.storeTokens(kOldAccess, kOldRefresh, 5'000);
        m.fake().on("POST", QStringLiteral("/auth/refresh"),
                    Reply::json(Json{{"access_token", kNewAccess.toStdString()},
                                     {"refresh_token", kNewRefresh.toStdString()},
                                     {"expires_in", 3600}})
                        .withDelay(200ms));
        m.fake().on("GET", QStringLiteral("/tasks/*"), Reply::json(Json::object()));
        const auto owner = std::make_shared<HttpCancelToken>();
        std::shared_ptr<Pending> first;
        {
            const HttpCancelToken::Ambient scope(owner);
            first = start(HttpRequest::get(QStringLiteral("/tasks/first")));
        }
        const auto second = start(HttpRequest::get(QStringLiteral("/tasks/second")));
        QTRY_COMPARE_WITH_TIMEOUT(m.fake().count("POST", QStringLiteral("/auth/refresh")), 1, 5000);
        owner->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(first->done && second->done, 5000);
        QVERIFY(!first->response);
        QVERIFY(second->response.has_value());
        const auto sent = m.fake().requestsTo("GET", QStringLiteral("/tasks/second"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().header("Authorization"), bearer(kNewAccess));
        QCOMPARE(m.stored(QStringLiteral("access_token")), std::optional<QString>(kNewAccess));
    }

    void refreshAnswer_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<bool>("refreshed");
        // Expected entries afterwards; "old" / "new" name the fixtures, "" means deleted.
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<qint64>("expiresInMillis");

        constexpr qint64 kOldLifetime = -1000;
        QTest::newRow("no expires_in stores a day")
            << Reply::json(Json{{"access_token", kNewAccess.toStdString()}}) << true << "new"
            << "old" << qint64(86'400'000);
        QTest::newRow("null expires_in stores a day")
            << Reply::json(
                   Json{{"access_token", kNewAccess.toStdString()}, {"expires_in", nullptr}})
            << true << "new"
            << "old" << qint64(86'400'000);
        QTest::newRow("new refresh token is stored")
            << Reply::json(Json{{"access_token", kNewAccess.toStdString()},
                                {"refresh_token", kNewRefresh.toStdString()},
                                {"expires_in", 60}})
            << true << "new"
            << "new" << qint64(60'000);
        QTest::newRow("huge expires_in is clamped, never wraps")
            << Reply::json(Json{{"access_token", kNewAccess.toStdString()},
                                {"expires_in", std::numeric_limits<qint64>::max()}})
            << true << "new"
            << "old" << qint64(kMaxTokenLifetimeSeconds * 1000);
        QTest::newRow("expires_in as text stores nothing")
            << Reply::json(Json{{"access_token", kNewAccess.toStdString()},
                                {"refresh_token", kNewRefresh.toStdString()},
                                {"expires_in", "3600"}})
            << false << "old"
            << "old" << kOldLifetime;
        QTest::newRow("status 201 counts as failed")
            << Reply::json(Json{{"access_token", kNewAccess.toStdString()}}, 201) << false << "old"
            << "old" << kOldLifetime;
        QTest::newRow("empty access token counts as failed")
            << Reply::json(Json{{"access_token", ""}}) << false << "old"
            << "old" << kOldLifetime;
        QTest::newRow("empty body counts as failed") << Reply::empty(200) << false << "old"
                                                     << "old" << kOldLifetime;
        QTest::newRow("401 deletes the three entries")
            << Reply::json(Json{{"error", "invalid_grant"}}, 401) << false << ""
            << "" << qint64(0);
        QTest::newRow("500 keeps the entries")
            << Reply::json(Json{{"error", "down"}}, 500) << false << "old"
            << "old" << kOldLifetime;
        QTest::newRow("no answer keeps the entries") << Reply::dropped() << false << "old"
                                                     << "old" << kOldLifetime;
    }

    void refreshAnswer()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(bool, refreshed);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(qint64, expiresInMillis);
        m.storeTokens(kOldAccess, kOldRefresh, -1000);
        m.fake().on("POST", QStringLiteral("/auth/refresh"), reply);

        QCOMPARE(TestAwait::awaitTask(DioClient::instance().attemptTokenRefresh()), refreshed);

        const auto expect = [](const QString& which, const QString& oldValue,
                               const QString& newValue) {
            if (which.isEmpty()) {
                return std::optional<QString>();
            }
            return std::optional<QString>(which == QLatin1String("new") ? newValue : oldValue);
        };
        QCOMPARE(m.stored(QStringLiteral("access_token")), expect(access, kOldAccess, kNewAccess));
        QCOMPARE(m.stored(QStringLiteral("refresh_token")),
                 expect(refresh, kOldRefresh, kNewRefresh));
        const auto expiry = m.stored(QStringLiteral("token_expires_at"));
        if (access.isEmpty()) {
            QCOMPARE(expiry, std::optional<QString>());
        } else {
            QCOMPARE(expiry,
                     std::optional<QString>(QString::number(m.nowMillis() + expiresInMillis)));
        }
    }

    void refreshWithoutRefreshTokenSendsNothing()
    {
        QCOMPARE(TestAwait::awaitTask(DioClient::instance().attemptTokenRefresh()), false);
        QCOMPARE(m.fake().requests().size(), 0);
        QVERIFY(m.consoleText().contains(
            QLatin1String("[DioClient] Token refresh: no refresh_token in storage")));
        QVERIFY(m.logText().contains(
            QLatin1String("[TOKEN_REFRESH] ABORT: no refresh_token in storage")));
        // After a refresh rejected with 401 the next attempt stops here too.
        QVERIFY(!DioClient::instance().isLogoutInProgress());
    }

    void ensureValidToken_data()
    {
        QTest::addColumn<qint64>("expiresInMillis");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("valid token: no refresh") << qint64(60'000) << 0;
        QTest::newRow("expiring token: refreshed") << qint64(3'000) << 1;
    }

    void ensureValidToken()
    {
        QFETCH(qint64, expiresInMillis);
        QFETCH(int, refreshes);
        m.storeTokens(kOldAccess, kOldRefresh, expiresInMillis);
        m.fake().on("POST", QStringLiteral("/auth/refresh"),
                    Reply::json(Json{{"access_token", kNewAccess.toStdString()}}));
        QVERIFY(TestAwait::awaitTask(DioClient::instance().ensureValidToken()));
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), refreshes);
    }

    // The body of a successful reply: JSON is parsed, anything else kept as text, and JSON
    // that cannot be read fails the request with the raw text kept on the response.
    void replyBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("data");
        const QByteArray json = "application/json; charset=utf-8";
        QTest::newRow("json") << QByteArray(R"({"a":[1,2]})") << json << false << R"({"a":[1,2]})";
        QTest::newRow("text") << QByteArray("plain words") << QByteArray("text/plain") << false
                              << R"("plain words")";
        QTest::newRow("cut json") << QByteArray(R"({"a":[1,)") << json << true << QString();
        QTest::newRow("within the depth limit")
            << QByteArray(200, '[') + QByteArray(200, ']') << json << false
            << QString(200, QLatin1Char('[')) + QString(200, QLatin1Char(']'));
        const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
        QTest::newRow("nested too deep") << deep << json << true << QString();
    }

    void replyBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, fails);
        QFETCH(QString, data);
        if (fails) {
            // What fails keeps the reply's text as it came.
            data = QString::fromStdString(Json(body.toStdString()).dump());
        }
        m.fake().on("GET", QStringLiteral("/body"), Reply::bytes(body, 200, contentType));
        auto outcome = start(HttpRequest::get(QStringLiteral("/body")));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QCOMPARE(bool(outcome->error), fails);
        const std::optional<HttpResponse>& response =
            fails ? outcome->error->response() : outcome->response;
        QVERIFY(response);
        QCOMPARE(response->statusCode(), 200);
        QCOMPARE(QString::fromStdString(response->data().dump()), data);
        if (fails) {
            QCOMPARE(outcome->error->type(), DioExceptionType::unknown);
            QVERIFY(outcome->error->message().contains(QLatin1String("malformed JSON")));
        }
    }

    void secondSignOutTriggerWhileOneRunsIsDropped()
    {
        m.m_signOutDelay = 50ms;
        auto& client = DioClient::instance();
        auto first = client.handleTokenExpiration(QStringLiteral("refresh_failed_after_401"),
                                                  QStringLiteral("/tasks"));
        QVERIFY(client.isLogoutInProgress());
        auto second = client.handleTokenExpiration(QStringLiteral("invalid_token_type"),
                                                   QStringLiteral("/other"));
        TestAwait::awaitTask(std::move(second));
        TestAwait::awaitTask(std::move(first));
        QVERIFY(!client.isLogoutInProgress());
        QCOMPARE(m.m_signOuts, QStringList{QStringLiteral("dio_refresh_failed_after_401")});
        QCOMPARE(m.m_navigations, QStringList{QStringLiteral("/login")});
        QCOMPARE(m.m_toasts.size(), 1);
        QCOMPARE(m.m_toasts[0].title, QStringLiteral("Session expired"));
        QCOMPARE(m.m_toasts[0].message, QStringLiteral("Please log in again."));
        QCOMPARE(m.m_toasts[0].variant, ToastVariant::warning);
        QCOMPARE(m.m_toasts[0].duration, std::chrono::milliseconds(3000));
        QVERIFY(m.logText().contains(
            QLatin1String("[LOGOUT] reason=refresh_failed_after_401 path=/tasks")));
    }

    void failedSignOutRemovesAllThreeEntries()
    {
        m.storeTokens(kOldAccess, kOldRefresh, 60'000);
        m.m_signOutFails = true;
        TestAwait::awaitTask(DioClient::instance().handleTokenExpiration(
            QStringLiteral("invalid_token_type"), QStringLiteral("/tasks")));
        QVERIFY(m.store().keys().isEmpty());
        QVERIFY(!DioClient::instance().isLogoutInProgress());
        QCOMPARE(m.m_navigations, QStringList{QStringLiteral("/login")});
        QCOMPARE(m.toastBriefs(), QStringList{QStringLiteral("warning: Session expired")});
    }

    void signOutWithoutRootShowsNothing()
    {
        UiBridge::instance().uninstall();
        TestAwait::awaitTask(DioClient::instance().handleTokenExpiration(
            QStringLiteral("invalid_token_type"), QStringLiteral("/tasks")));
        QCOMPARE(m.m_signOuts.size(), 1);
        QVERIFY(m.m_navigations.isEmpty());
        QVERIFY(m.m_toasts.isEmpty());
    }

private:
    Fixture m;
};

KELD_TEST(TestDioClient);
#include "tst_dio_client.moc"
