#include "support/await_task.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "event_waits.h"
#include "tst_dio_client_support.h"

#include "config/brand_config.h"
#include "services/net/dio_error_rules.h"
#include "services/rest/auth/brand_mismatch_exception.h"

#include <QTcpServer>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using namespace DioTestSupport;
using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

namespace {

const QString kClientAccess = QStringLiteral("tok-SECRET-access-1");
const QString kClientRefresh = QStringLiteral("tok-SECRET-refresh-1");
const QString kDioClientErrorsNewAccess = QStringLiteral("tok-SECRET-access-2");

const QString kRequestFailed = QStringLiteral("warning: Request failed. Please try again.");
const QString kSessionExpired = QStringLiteral("warning: Session expired");

Reply refreshed(std::chrono::milliseconds delay = 0ms)
{
    return Reply::json(Json{{"access_token", kDioClientErrorsNewAccess.toStdString()},
                            {"expires_in", 3600}})
        .withDelay(delay);
}

quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

class TestDioClientErrors final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(kClientAccess, kClientRefresh, 3600'000);
    }

    void cleanup()
    {
        const QString log = m.logText();
        const QString console = m.consoleText();
        m.tearDown();
        QVERIFY2(!log.contains(QLatin1String("SECRET")), qPrintable(log));
        QVERIFY2(!console.contains(QLatin1String("SECRET")), qPrintable(console));
    }

    void networkToast_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<bool>("suppress");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("type");
        const int bad = int(DioExceptionType::badResponse);
        QTest::newRow("404") << "/tasks" << Reply::json(Json{{"error", "nope"}}, 404) << false
                             << QStringList{"warning: Resource not found."} << bad;
        QTest::newRow("400") << "/tasks" << Reply::empty(400) << false
                             << QStringList{kRequestFailed} << bad;
        QTest::newRow("500") << "/tasks" << Reply::bytes("down", 500) << false
                             << QStringList{"error: Server error. Please try again later."} << bad;
        QTest::newRow("503") << "/tasks" << Reply::empty(503) << false
                             << QStringList{"error: Server error. Please try again later."} << bad;
        QTest::newRow("403 shows nothing here")
            << "/tasks" << Reply::json(Json{{"error", "forbidden"}}, 403) << false << QStringList{}
            << bad;
        QTest::newRow("429 shows the usage toast only")
            << "/tasks" << Reply::empty(429) << false
            << QStringList{"warning: Usage limit reached. Please try again later."} << bad;
        QTest::newRow("429 usage toast survives suppression")
            << "/tasks" << Reply::empty(429) << true
            << QStringList{"warning: Usage limit reached. Please try again later."} << bad;
        QTest::newRow("suppressed 500 shows nothing")
            << "/tasks" << Reply::empty(500) << true << QStringList{} << bad;
        QTest::newRow("sign-in path shows nothing")
            << "/auth/login" << Reply::empty(500) << false << QStringList{} << bad;
        QTest::newRow("verify-otp path shows nothing")
            << "/oauth/verify-otp" << Reply::empty(400) << false << QStringList{} << bad;
        QTest::newRow("receive time-out")
            << "/slow" << Reply::empty(204).withDelay(1500ms) << false
            << QStringList{"warning: Request timed out. Please try again."}
            << int(DioExceptionType::receiveTimeout);
        QTest::newRow("refused connection")
            << "CLOSED" << Reply::empty(204) << false
            << QStringList{"error: Unable to reach the server. Please try again later."}
            << int(DioExceptionType::connectionError);
        QTest::newRow("200 cut mid-body is a failure, not half a success")
            << "/cut"
            << Reply::json(Json{{"items", std::string(64, 'x')}}).withCut(FakeService::Cut::midBody)
            << false << QStringList{"error: Unable to reach the server. Please try again later."}
            << int(DioExceptionType::connectionError);
    }

    void networkToast()
    {
        QFETCH(QString, path);
        QFETCH(FakeService::Reply, reply);
        QFETCH(bool, suppress);
        QFETCH(QStringList, toasts);
        QFETCH(int, type);
        if (path == QLatin1String("CLOSED")) {
            path = QStringLiteral("http://127.0.0.1:%1/tasks").arg(closedPort());
        } else {
            m.fake().on("GET", path, reply);
        }
        auto request = HttpRequest::get(path);
        request.suppressErrorToast = suppress;
        request.receiveTimeout = 300ms;
        auto outcome = start(request);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QVERIFY(!outcome->response);
        QVERIFY(outcome->error);
        QCOMPARE(int(outcome->error->type()), type);
        QCOMPARE(m.toastBriefs(), toasts);
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 0);
    }

    // Kinds the fake service cannot produce.
    void networkToastRule_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cancelled without reply")
            << int(DioExceptionType::cancel)
            << "error: Network error. Please check your connection and try again.";
        QTest::newRow("bad certificate")
            << int(DioExceptionType::badCertificate)
            << "error: Network error. Please check your connection and try again.";
        QTest::newRow("connect time-out") << int(DioExceptionType::connectionTimeout)
                                          << "warning: Request timed out. Please try again.";
        QTest::newRow("send time-out") << int(DioExceptionType::sendTimeout)
                                       << "warning: Request timed out. Please try again.";
    }

    void networkToastRule()
    {
        QFETCH(int, type);
        QFETCH(QString, expected);
        const DioException error(static_cast<DioExceptionType>(type),
                                 HttpRequest::get(QStringLiteral("/tasks")), std::nullopt,
                                 QStringLiteral("x"));
        const auto toast = DioErrorRules::networkToastFor(error);
        QVERIFY(toast);
        QCOMPARE(toastVariantName(toast->variant) + QStringLiteral(": ") + toast->text, expected);
    }

    void healed401ShowsNothingAndAnswersWithTheResend()
    {
        m.fake().on("POST", QStringLiteral("/auth/refresh"), refreshed());
        m.fake().on("GET", QStringLiteral("/tasks"),
                    QList<Reply>{Reply::json(Json{{"message", "Token expired"}}, 401),
                                 Reply::json(Json{{"items", Json::array({1, 2})}})});
        const auto response = TestAwait::awaitTask(
            DioClient::instance().request(HttpRequest::get(QStringLiteral("/tasks"))));
        QCOMPARE(response.statusCode(), 200);
        QVERIFY(response.data() == (Json{{"items", Json::array({1, 2})}}));
        const auto sent = m.fake().requestsTo("GET", QStringLiteral("/tasks"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].header("Authorization"), "Bearer " + kClientAccess.toUtf8());
        QCOMPARE(sent[1].header("Authorization"), "Bearer " + kDioClientErrorsNewAccess.toUtf8());
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 1);
        QCOMPARE(m.toastBriefs(), QStringList{});
        QVERIFY(m.m_signOuts.isEmpty());
    }

    void concurrent401sShareOneRefreshAndResendOnceEach()
    {
        m.fake().on("POST", QStringLiteral("/auth/refresh"), refreshed(150ms));
        for (const auto* path : {"/a", "/b"}) {
            m.fake().on("GET", QString::fromLatin1(path),
                        QList<Reply>{Reply::json(Json{{"error", "unauthorized"}}, 401),
                                     Reply::json(Json{{"path", path}})});
        }
        auto a = start(HttpRequest::get(QStringLiteral("/a")));
        auto b = start(HttpRequest::get(QStringLiteral("/b")));
        QTRY_VERIFY_WITH_TIMEOUT(a->done && b->done, 5000);
        QVERIFY(a->response && b->response);
        QVERIFY(a->response->data() == (Json{{"path", "/a"}}));
        QVERIFY(b->response->data() == (Json{{"path", "/b"}}));
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 1);
        QCOMPARE(m.fake().count("GET", QStringLiteral("/a")), 2);
        QCOMPARE(m.fake().count("GET", QStringLiteral("/b")), 2);
        QCOMPARE(m.toastBriefs(), QStringList{});
    }

    void resendAnswered401GivesTheFirstErrorAndKeepsTheSession()
    {
        m.fake().on("POST", QStringLiteral("/auth/refresh"), refreshed());
        m.fake().on(
            "GET", QStringLiteral("/tasks"),
            QList<Reply>{Reply::json(Json{{"message", "jwt expired"}, {"attempt", 1}}, 401),
                         Reply::json(Json{{"message", "jwt expired"}, {"attempt", 2}}, 401)});
        auto outcome = start(HttpRequest::get(QStringLiteral("/tasks")));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->statusCode(), std::optional<int>(401));
        QCOMPARE(outcome->error->response()->data().value("attempt", 0), 1);
        QVERIFY(!outcome->error->request().isRetry);
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 1);
        QCOMPARE(m.fake().count("GET", QStringLiteral("/tasks")), 2);
        QVERIFY(m.m_signOuts.isEmpty());
        QVERIFY(m.m_navigations.isEmpty());
        QCOMPARE(m.toastBriefs(), QStringList{kRequestFailed});
        QCOMPARE(m.stored(QStringLiteral("access_token")),
                 std::optional<QString>(kDioClientErrorsNewAccess));
        QVERIFY(m.consoleText().contains(
            QLatin1String("[DioClient] Retry after refresh FAILED (session still valid): ")));
    }

    void rules401_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");
        QTest::addColumn<bool>("refreshWorks");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QStringList>("signOuts");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("tokensKept");

        QTest::newRow("permission word: message shown, no refresh")
            << "/tasks" << Json{{"message", "Insufficient role for this team"}} << true << 0
            << QStringList{}
            << QStringList{"error: Insufficient role for this team", kRequestFailed} << true;
        QTest::newRow("permission without message shows the error text")
            << "/tasks" << Json{{"error", "Forbidden"}} << true << 0 << QStringList{}
            << QStringList{"error: Forbidden", kRequestFailed} << true;
        QTest::newRow("sign-in 401 is the page's business")
            << "/auth/login" << Json{{"message", "bad password"}} << true << 0 << QStringList{}
            << QStringList{} << true;
        QTest::newRow("device registration 401 is the caller's")
            << "/push-notification/device" << Json{{"message", "token"}} << true << 0
            << QStringList{} << QStringList{kRequestFailed} << true;
        QTest::newRow("invalid_token_type signs out without refresh")
            << "/tasks" << Json{{"error", "invalid_token_type"}} << true << 0
            << QStringList{"dio_invalid_token_type"} << QStringList{kSessionExpired, kRequestFailed}
            << true;
        QTest::newRow("invalid_refresh_token clears tokens and signs out")
            << "/tasks" << Json{{"error", "INVALID_REFRESH_TOKEN"}} << true << 0
            << QStringList{"dio_invalid_refresh_token"}
            << QStringList{kSessionExpired, kRequestFailed} << false;
        QTest::newRow("token for the other brand")
            << "/tasks" << Json{{"error", "token_brand_mismatch"}} << true << 0
            << QStringList{"dio_token_brand_mismatch"}
            << QStringList{"warning: Wrong app session", kSessionExpired, kRequestFailed} << true;
        QTest::newRow("no body and no refresh token: signed out")
            << "/tasks" << Json() << false << 0 << QStringList{"dio_refresh_failed_after_401"}
            << QStringList{kSessionExpired, kRequestFailed} << false;
    }

    void rules401()
    {
        QFETCH(QString, path);
        QFETCH(Json, body);
        QFETCH(bool, refreshWorks);
        QFETCH(int, refreshes);
        QFETCH(QStringList, signOuts);
        QFETCH(QStringList, toasts);
        QFETCH(bool, tokensKept);
        if (!refreshWorks) {
            TestAwait::awaitTask(m.store().remove(QStringLiteral("refresh_token")));
            TestAwait::awaitTask(m.store().remove(QStringLiteral("access_token")));
        }
        m.fake().on("POST", QStringLiteral("/auth/refresh"), refreshed());
        m.fake().on("GET", path, body.is_null() ? Reply::empty(401) : Reply::json(body, 401));
        auto outcome = start(HttpRequest::get(path));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->statusCode(), std::optional<int>(401));
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), refreshes);
        QCOMPARE(m.m_signOuts, signOuts);
        QCOMPARE(m.m_navigations.size(), signOuts.size());
        QCOMPARE(m.toastBriefs(), toasts);
        QCOMPARE(m.stored(QStringLiteral("access_token")).has_value(), tokensKept);
        QVERIFY(!DioClient::instance().isLogoutInProgress());
    }

    // A refresh after a 401 that fails without the service refusing the refresh token (an
    // outage of the sign-in host) keeps the session: the tokens stay, nothing signs out, the
    // caller gets a network error, and the next request refreshes again.
    void refreshOutageKeepsTheSession_data()
    {
        QTest::addColumn<QString>("outage");
        QTest::newRow("503 on refresh") << "503";
        QTest::newRow("refresh times out") << "time-out";
        QTest::newRow("refresh connection refused") << "refused";
        QTest::newRow("refresh answers another 4xx") << "400";
    }

    void refreshOutageKeepsTheSession()
    {
        QFETCH(QString, outage);
        const QString base = m.fake().baseUrl();
        const QString refresh = QStringLiteral("/auth/refresh");
        if (outage == QLatin1String("503")) {
            m.fake().on("POST", refresh, Reply::json(Json{{"error", "unavailable"}}, 503));
        } else if (outage == QLatin1String("time-out")) {
            DioClient::setDefaultTimeoutsForTesting(300ms);
            m.fake().on("POST", refresh, Reply::hanging());
        } else if (outage == QLatin1String("refused")) {
            EnvConfig::setHostOverridesForTesting(
                {base, QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), base, base});
        } else {
            m.fake().on("POST", refresh, Reply::json(Json{{"error", "bad_request"}}, 400));
        }
        const QByteArray fresh = "Bearer " + kDioClientErrorsNewAccess.toUtf8();
        m.fake().on("GET", QStringLiteral("/tasks"),
                    [fresh](const FakeService::RecordedRequest& request) {
                        return request.header("Authorization") == fresh
                                   ? Reply::json(Json{{"ok", true}})
                                   : Reply::json(Json{{"message", "Token expired"}}, 401);
                    });

        auto outcome = start(HttpRequest::get(QStringLiteral("/tasks")));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->type(), DioExceptionType::connectionError);
        QCOMPARE(outcome->error->statusCode(), std::optional<int>());
        QVERIFY(m.m_signOuts.isEmpty());
        QVERIFY(m.m_navigations.isEmpty());
        QVERIFY(!DioClient::instance().isLogoutInProgress());
        QCOMPARE(m.toastBriefs(),
                 QStringList{
                     QStringLiteral("error: Unable to reach the server. Please try again later.")});
        QCOMPARE(m.stored(QStringLiteral("access_token")), std::optional(kClientAccess));
        QCOMPARE(m.stored(QStringLiteral("refresh_token")), std::optional(kClientRefresh));
        QVERIFY(m.stored(QStringLiteral("token_expires_at")).has_value());

        // The sign-in host is back: the next request refreshes and goes through.
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        m.fake().on("POST", refresh, refreshed());
        auto next = start(HttpRequest::get(QStringLiteral("/tasks")));
        QTRY_VERIFY_WITH_TIMEOUT(next->done, 5000);
        QVERIFY(next->response);
        QCOMPARE(m.stored(QStringLiteral("access_token")),
                 std::optional(kDioClientErrorsNewAccess));
        QCOMPARE(m.stored(QStringLiteral("refresh_token")), std::optional(kClientRefresh));
        QVERIFY(m.m_signOuts.isEmpty());
    }

    // The service refuses the refresh token: the requests waiting on the one refresh sign out
    // once between them, even when the sign-out itself returns at once.
    void refusedRefreshSignsOutOnce_data()
    {
        QTest::addColumn<FakeService::Reply>("refusal");
        QTest::newRow("401 on refresh") << Reply::json(Json{{"error", "invalid_grant"}}, 401);
        QTest::newRow("invalid refresh token error")
            << Reply::json(Json{{"error", "INVALID_REFRESH_TOKEN"}}, 400);
    }

    void refusedRefreshSignsOutOnce()
    {
        QFETCH(FakeService::Reply, refusal);
        m.fake().on("POST", QStringLiteral("/auth/refresh"), Reply(refusal).withDelay(150ms));
        m.fake().on("GET", QStringLiteral("/tasks/*"),
                    Reply::json(Json{{"message", "Token expired"}}, 401));
        QList<std::shared_ptr<Pending>> pending;
        for (int i = 0; i < 3; ++i) {
            pending.append(start(HttpRequest::get(QStringLiteral("/tasks/%1").arg(i))));
        }
        for (const auto& one : pending) {
            QTRY_VERIFY_WITH_TIMEOUT(one->done, 5000);
            QVERIFY(one->error);
            QCOMPARE(one->error->statusCode(), std::optional<int>(401));
        }
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 1);
        QCOMPARE(m.m_signOuts, QStringList{QStringLiteral("dio_refresh_failed_after_401")});
        QCOMPARE(m.m_navigations, QStringList{QStringLiteral("/login")});
        QCOMPARE(m.stored(QStringLiteral("access_token")), std::optional<QString>());
        QCOMPARE(m.stored(QStringLiteral("refresh_token")), std::optional<QString>());
        QCOMPARE(m.stored(QStringLiteral("token_expires_at")), std::optional<QString>());
    }

    // A request sent with the old token whose 401 arrives after another request's refresh has
    // finished is resent with the new token; nothing is refreshed a second time.
    void a401AfterAFinishedRefreshUsesTheNewToken()
    {
        m.fake().on("POST", QStringLiteral("/auth/refresh"), refreshed());
        const QByteArray fresh = "Bearer " + kDioClientErrorsNewAccess.toUtf8();
        const auto answer = [fresh](std::chrono::milliseconds refusalDelay) {
            return [fresh, refusalDelay](const FakeService::RecordedRequest& request) {
                return request.header("Authorization") == fresh
                           ? Reply::json(Json{{"ok", true}})
                           : Reply::json(Json{{"message", "Token expired"}}, 401)
                                 .withDelay(refusalDelay);
            };
        };
        m.fake().on("GET", QStringLiteral("/fast"), answer(0ms));
        m.fake().on("GET", QStringLiteral("/slow"), answer(600ms));

        auto slow = start(HttpRequest::get(QStringLiteral("/slow")));
        auto fast = start(HttpRequest::get(QStringLiteral("/fast")));
        QTRY_VERIFY_WITH_TIMEOUT(fast->done, 5000);
        QVERIFY(fast->response);
        QVERIFY(!slow->done);
        QTRY_VERIFY_WITH_TIMEOUT(slow->done, 5000);
        QVERIFY(slow->response);
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 1);
        const auto sent = m.fake().requestsTo("GET", QStringLiteral("/slow"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().header("Authorization"), fresh);
        QVERIFY(m.m_signOuts.isEmpty());
        QVERIFY(m.m_toasts.isEmpty());
    }

    void a401DuringSignOutGetsOnlyItsToast()
    {
        m.m_signOutDelay = 300ms;
        auto signOut = DioClient::instance().handleTokenExpiration(
            QStringLiteral("invalid_token_type"), QStringLiteral("/first"));
        QVERIFY(DioClient::instance().isLogoutInProgress());
        m.fake().on("POST", QStringLiteral("/auth/refresh"), refreshed());
        m.fake().on("GET", QStringLiteral("/tasks"),
                    Reply::json(Json{{"error", "invalid_token_type"}}, 401));
        auto outcome = start(HttpRequest::get(QStringLiteral("/tasks")));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QVERIFY(DioClient::instance().isLogoutInProgress());
        QCOMPARE(m.toastBriefs(), QStringList{kRequestFailed});
        TestAwait::awaitTask(std::move(signOut));
        QCOMPARE(m.m_signOuts, QStringList{QStringLiteral("dio_invalid_token_type")});
        QCOMPARE(m.fake().count("POST", QStringLiteral("/auth/refresh")), 0);
    }

    void outsideConnection_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("lapsed linkedin connection")
            << Json{{"code", "TOKEN_EXPIRED"}, {"provider", "linkedin"}}
            << QStringList{"warning: Linkedin connection expired"};
        QTest::newRow("revoked connection") << Json{{"code", "TOKEN_REVOKED"}, {"provider", "x"}}
                                            << QStringList{"warning: X connection expired"};
        QTest::newRow("code compared exactly")
            << Json{{"code", "token_expired"}, {"provider", "linkedin"}}
            << QStringList{kRequestFailed};
        QTest::newRow("empty provider falls back to the network toast")
            << Json{{"code", "OAUTH_EXPIRED"}, {"provider", ""}} << QStringList{kRequestFailed};
        QTest::newRow("no provider")
            << Json{{"code", "OAUTH_NOT_FOUND"}} << QStringList{kRequestFailed};
    }

    void outsideConnection()
    {
        QFETCH(Json, body);
        QFETCH(QStringList, toasts);
        m.fake().on("POST", QStringLiteral("/posts"), Reply::json(body, 400));
        auto outcome = start(HttpRequest::post(QStringLiteral("/posts"), Json::object()));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QVERIFY(outcome->error);
        QCOMPARE(m.toastBriefs(), toasts);
        if (toasts.first().endsWith(QLatin1String("connection expired"))) {
            const auto& toast = m.m_toasts.first();
            QCOMPARE(toast.message, QStringLiteral("Reconnect to continue."));
            QCOMPARE(toast.duration, std::chrono::milliseconds(6000));
            QCOMPARE(toast.actions.size(), 1);
            QCOMPARE(toast.actions[0].label, QStringLiteral("Reconnect"));
        }
    }

    void reconnectToastSurvivesSuppressionAndSkipsTheNetworkToast()
    {
        m.fake().on("GET", QStringLiteral("/feed"),
                    Reply::json(Json{{"code", "OAUTH_EXPIRED"}, {"provider", "linkedin"}}, 400));
        auto request = HttpRequest::get(QStringLiteral("/feed"));
        request.suppressErrorToast = true;
        auto outcome = start(request);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QCOMPARE(m.toastBriefs(), QStringList{"warning: Linkedin connection expired"});
    }

    // The toast's action runs the outside sign-in for that provider and confirms a success.
    void reconnectAction_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("windowClosed");
        QTest::addColumn<QStringList>("toasts");
        const QString expired = QStringLiteral("warning: Linkedin connection expired");
        QTest::newRow("success") << "success" << false
                                 << QStringList{expired, "success: Reconnected"};
        QTest::newRow("error status") << "error" << false << QStringList{expired};
        QTest::newRow("window closed") << "" << true << QStringList{expired};
    }

    void reconnectAction()
    {
        QFETCH(QString, status);
        QFETCH(bool, windowClosed);
        QFETCH(QStringList, toasts);
        auto web = std::make_unique<ScriptedWebAuthenticator>();
        ScriptedWebAuthenticator* script = web.get();
        WebAuthenticator::setInstance(std::move(web));
        if (windowClosed) {
            script->failWith(WebAuthenticationError::Reason::cancelled);
        } else {
            script->answerWith(QUrlQuery{{QStringLiteral("status"), status}});
        }
        m.fake().on("GET", QStringLiteral("/feed"),
                    Reply::json(Json{{"code", "OAUTH_EXPIRED"}, {"provider", "linkedin"}}, 400));
        m.fake().on(
            "POST", QStringLiteral("/oauth/initiate-connection"),
            Reply::json(Json{{"connectionToken", "c-1"}, {"redirectUrl", "/oauth/consent"}}));
        auto outcome = start(HttpRequest::get(QStringLiteral("/feed")));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QCOMPARE(m.m_toasts.size(), 1);
        QCOMPARE(m.m_toasts.first().actions.size(), 1);

        m.m_toasts.first().actions.first().onPressed();
        QTRY_COMPARE_WITH_TIMEOUT(script->runs().size(), 1, 5000);
        const auto sent = m.fake().requestsTo("POST", QStringLiteral("/oauth/initiate-connection"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("provider", std::string()), std::string("linkedin"));
        if (toasts.size() > 1) {
            QTRY_COMPARE_WITH_TIMEOUT(m.toastBriefs(), toasts, 5000);
        } else {
            // Nothing more may follow once the run has ended.
            EventWaits::runQueued();
            QCOMPARE(m.toastBriefs(), toasts);
        }
        WebAuthenticator::setInstance(nullptr);
    }

    void brandDialog_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<std::optional<int>>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        const QString morvestaStore = BrandConfig::storeLink(QStringLiteral("morvesta"));
        QTest::newRow("morvesta account, store chosen")
            << Json{{"error", "brand_mismatch"}, {"registrationBrand", "morvesta"}}
            << std::optional<int>(1) << "Morvesta" << morvestaStore;
        QTest::newRow("morvesta account, OK chosen")
            << Json{{"error", "brand_mismatch"}, {"registrationBrand", "Morvesta"}}
            << std::optional<int>(0) << "Morvesta" << QString();
        QTest::newRow("no brand named: Quobel Keld shown, Morvesta store opened")
            << Json{{"error", "BRAND_MISMATCH"}} << std::optional<int>(1) << "Quobel Keld"
            << morvestaStore;
        QTest::newRow("another 403 opens no dialog")
            << Json{{"error", "forbidden"}} << std::optional<int>(1) << QString() << QString();
    }

    void brandDialog()
    {
        QFETCH(Json, body);
        QFETCH(std::optional<int>, answer);
        QFETCH(QString, name);
        QFETCH(QString, opened);
        m.m_dialogAnswer = answer;
        m.fake().on("POST", QStringLiteral("/auth/google/desktop"), Reply::json(body, 403));
        auto outcome =
            start(HttpRequest::post(QStringLiteral("/auth/google/desktop"), Json::object()));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QVERIFY(outcome->error);
        if (name.isEmpty()) {
            EventWaits::runQueued();
            QVERIFY(m.m_dialogs.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(m.m_dialogs.size(), 1, 2000);
        const auto& dialog = m.m_dialogs.first();
        QCOMPARE(dialog.title, QStringLiteral("Wrong App"));
        QCOMPARE(dialog.icon, QStringLiteral("warning"));
        QCOMPARE(dialog.text, QStringLiteral("Your account is registered on ") + name +
                                  QStringLiteral(". Please download and use the ") + name +
                                  QStringLiteral(" app to sign in."));
        QCOMPARE(dialog.actions,
                 (QStringList{QStringLiteral("OK"), QStringLiteral("Get ") + name}));
        if (opened.isEmpty()) {
            QVERIFY(m.m_opened.isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m.m_opened, QList<QUrl>{QUrl(opened)}, 2000);
        }
        QVERIFY(m.m_toasts.isEmpty());
    }

    void brandMismatchRecord_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("named brand and message")
            << Json{{"message", "Use the other app"}, {"registrationBrand", "morvesta"}}
            << "BrandMismatchException: Use the other app (correct brand: morvesta)";
        QTest::newRow("defaults")
            << Json::object()
            << "BrandMismatchException: Your account is registered on a different app. (correct "
               "brand: unknown)";
    }

    void brandMismatchRecord()
    {
        QFETCH(Json, body);
        QFETCH(QString, text);
        const auto record = BrandMismatchException::fromBody(body);
        QCOMPARE(record.text(), text);
        QCOMPARE(QString::fromUtf8(record.what()), text);
    }

    void errorLinesAreRedacted()
    {
        m.fake().on(
            "POST", QStringLiteral("/tasks"),
            Reply::json(Json{{"error", "bad"}, {"echo", Json{{"password", "pw-SECRET"}}}}, 422));
        auto request = HttpRequest::post(QStringLiteral("/tasks"), Json{{"token", "tok-SECRET-b"}});
        request.query = {{QStringLiteral("api_key"), QStringLiteral("SECRET-k")}};
        auto outcome = start(request);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QVERIFY(m.logText().contains(QLatin1String("[ERROR] POST ")));
        QVERIFY(m.logText().contains(QLatin1String(": 422 {error: bad, echo: {password: ***}}")));
        QVERIFY(m.consoleText().contains(QLatin1String(
            "[DioClient] ERROR 422 POST /tasks: {error: bad, echo: {password: ***}}")));
    }

private:
    Fixture m;
};

KELD_TEST(TestDioClientErrors);
#include "tst_dio_client_errors.moc"
