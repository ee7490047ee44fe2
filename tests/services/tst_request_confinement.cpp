#include "support/await_task.h"
#include "support/test_registry.h"
#include "client_waits.h"
#include "tst_dio_client_support.h"

#include "models/bound_artifact.h"
#include "services/net/repository_conventions.h"
#include "services/rest/office/projects_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/dashboard/widget_orchestrator.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DioTestSupport;
using Reply = FakeService::Reply;

namespace {

const QString kConfinementAccess = QStringLiteral("confinement-access-token");
const QByteArray kConfinementPassword = "confinement-password-7";

// Whether any request the outsider saw carries the token, a delegation header or the password.
QString secretsSeenBy(const FakeService& outsider)
{
    QStringList seen;
    for (const auto& request : outsider.requests()) {
        for (const QByteArray name :
             {QByteArrayLiteral("Authorization"), QByteArrayLiteral("X-Morvesta-Effected-Id"),
              QByteArrayLiteral("X-Morvesta-Effector-Id")}) {
            if (!request.header(name).isEmpty()) {
                seen.append(QString::fromLatin1(name) + QStringLiteral(" on ") + request.path);
            }
        }
        if (request.body.contains(kConfinementPassword)) {
            seen.append(QStringLiteral("password body on ") + request.path);
        }
    }
    return seen.join(QStringLiteral(", "));
}

} // namespace

// The session token, the delegation headers and request bodies stay with the four configured
// hosts: neither a redirect nor an absolute address takes them to another origin. Ids put into
// request paths either arrive percent-encoded as one segment or the call is refused unsent.
class TestRequestConfinement final : public QObject {
    Q_OBJECT

private:
    Fixture m;
    std::unique_ptr<FakeService> m_outsider;

private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m_outsider = std::make_unique<FakeService>();
        QVERIFY(m_outsider->listen());
        QVERIFY(m_outsider->baseUrl() != m.fake().baseUrl());
        m.storeTokens(kConfinementAccess, QStringLiteral("confinement-refresh"), 3'600'000);
        m.m_session = SessionContext(SessionContext::Fields{.userId = QStringLiteral("u-1")});
        PreferencesStore::instance().setString(QStringLiteral("lastLeaderId"),
                                               QStringLiteral("leader-9"));
        m_outsider->on("GET", QStringLiteral("/*"), Reply::json({{"ok", true}}));
        m_outsider->on("POST", QStringLiteral("/*"), Reply::json({{"ok", true}}));
    }

    void cleanup()
    {
        m_outsider.reset();
        m.tearDown();
    }

    void secretsStayWithTheConfiguredHosts_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("redirectStatus");
        QTest::newRow("302 on a GET") << QByteArray("GET") << 302;
        QTest::newRow("307 on a sign-in POST") << QByteArray("POST") << 307;
        QTest::newRow("308 on a sign-in POST") << QByteArray("POST") << 308;
        QTest::newRow("absolute address, GET") << QByteArray("GET") << 0;
        QTest::newRow("absolute address, POST") << QByteArray("POST") << 0;
    }

    void secretsStayWithTheConfiguredHosts()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, redirectStatus);
        const QString landing = m_outsider->url(QStringLiteral("/landing")).toString();
        QString path = landing;
        if (redirectStatus != 0) {
            Reply redirect = Reply::empty(redirectStatus);
            redirect.headers.append({"Location", landing.toUtf8()});
            m.fake().on(method, QStringLiteral("/session/start"), redirect);
            path = QStringLiteral("/session/start");
        }
        // What an absolute address carries is the caller's choice; only the client's own
        // additions are checked there.
        const nlohmann::ordered_json body =
            redirectStatus != 0
                ? nlohmann::ordered_json{{"password", kConfinementPassword.toStdString()}}
                : nlohmann::ordered_json{{"note", "public"}};
        HttpRequest request =
            method == "POST" ? HttpRequest::post(path, body) : HttpRequest::get(path);
        request.suppressErrorToast = true;
        try {
            (void)TestAwait::awaitTask(DioClient::instance().request(std::move(request)));
        } catch (const DioException&) {
            // A redirect to another origin is not followed: the call fails, which is fine.
        }
        QCOMPARE(secretsSeenBy(*m_outsider), QString());
        if (redirectStatus == 0) {
            QVERIFY(!m_outsider->requestsTo(method, QStringLiteral("/landing")).isEmpty());
        }
    }

    void redirectsWithinTheOriginAreFollowedWithTheToken()
    {
        Reply redirect = Reply::empty(302);
        redirect.headers.append({"Location", m.fake().url(QStringLiteral("/moved")).toEncoded()});
        m.fake().on("GET", QStringLiteral("/tasks"), redirect);
        m.fake().on("GET", QStringLiteral("/moved"), Reply::json({{"ok", true}}));

        const HttpResponse response = TestAwait::awaitTask(
            DioClient::instance().request(HttpRequest::get(QStringLiteral("/tasks"))));
        QCOMPARE(response.statusCode(), 200);
        const auto moved = m.fake().requestsTo("GET", QStringLiteral("/moved"));
        QVERIFY(!moved.isEmpty());
        QCOMPARE(moved.last().header("Authorization"), "Bearer " + kConfinementAccess.toUtf8());
    }

    void idsArriveAsOneEncodedSegmentOrNotAtAll_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        // Empty: refused, nothing sent.
        QTest::addColumn<QString>("wirePath");
        const struct {
            const char* kind;
            const char* prefix;
        } kinds[] = {{"artifact unbind", "/conversations/c-1/artifacts/"},
                     {"dashboard module", "/dashboard/refresh/"},
                     {"project", "/projects/"},
                     {"client request", "/items/"}};
        const struct {
            const char* name;
            const char* id;
            const char* encoded;
        } ids[] = {{"dot dot", "..", nullptr},
                   {"dot", ".", nullptr},
                   {"slash", "a/b", "a%2Fb"},
                   {"question mark", "a?b", "a%3Fb"},
                   {"encoded dot dot", "%2e%2e", "%252e%252e"},
                   {"plain", "p-7", "p-7"}};
        for (const auto& kind : kinds) {
            for (const auto& id : ids) {
                QTest::addRow("%s, %s", kind.kind, id.name)
                    << QString::fromLatin1(kind.kind) << QString::fromLatin1(id.id)
                    << (id.encoded
                            ? QString::fromLatin1(kind.prefix) + QString::fromLatin1(id.encoded)
                            : QString());
            }
        }
    }

    void idsArriveAsOneEncodedSegmentOrNotAtAll()
    {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QString, wirePath);
        m.fake().on("GET", QStringLiteral("/*"), Reply::json({{"data", {{"id", "p-7"}}}}));
        m.fake().on("DELETE", QStringLiteral("/*"), Reply::json({{"ok", true}}));
        // Every call ends with a request to this path, so what came before it has arrived.
        const QString done = QStringLiteral("/done");

        bool refused = false;
        if (kind == QLatin1String("artifact unbind")) {
            ArtifactPanelController controller;
            controller.hydrateBindings(QStringLiteral("c-1"),
                                       {BoundArtifact(BoundArtifact::Fields{.artifactId = id})});
            controller.unbindFromConversation(QStringLiteral("c-1"), id);
        } else if (kind == QLatin1String("dashboard module")) {
            WidgetOrchestrator orchestrator;
            TestAwait::awaitTask(orchestrator.refreshModule(id));
        } else if (kind == QLatin1String("project")) {
            try {
                (void)TestAwait::awaitTask(ProjectsService().getProject(id));
            } catch (const std::exception&) {
                refused = true;
            }
        } else {
            try {
                auto request = HttpRequest::get(QStringLiteral("/items/") +
                                                RepositoryConventions::pathSegment(id));
                (void)TestAwait::awaitTask(DioClient::instance().request(std::move(request)));
            } catch (const std::exception&) {
                refused = true;
            }
        }
        (void)TestAwait::awaitTask(DioClient::instance().request(HttpRequest::get(done)));
        QVERIFY(ClientWaits::settleClient());

        QStringList arrived;
        for (const auto& request : m.fake().requests()) {
            if (request.path != done && request.path != QLatin1String("/auth/me")) {
                arrived.append(QString::fromLatin1(request.method) + u' ' + request.path);
            }
        }
        if (wirePath.isEmpty()) {
            QCOMPARE(arrived, QStringList());
            if (kind == QLatin1String("project") || kind == QLatin1String("client request")) {
                QVERIFY(refused);
            }
        } else {
            const QByteArray method = kind == QLatin1String("artifact unbind") ? "DELETE" : "GET";
            QCOMPARE(arrived, QStringList{QString::fromLatin1(method) + u' ' + wirePath});
        }
    }

    void clientRefusesAddressesWithDotSegments_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refused");
        QTest::newRow("trailing dot dot") << "/conversations/c-1/artifacts/.." << true;
        QTest::newRow("inner dot dot") << "/items/../admin" << true;
        QTest::newRow("inner dot") << "/items/./x" << true;
        QTest::newRow("encoded dot dot") << "/items/%2e%2E/x" << true;
        QTest::newRow("encoded dot") << "/items/%2E" << true;
        QTest::newRow("dots inside a segment") << "/items/a..b" << false;
        QTest::newRow("leading dot of a name") << "/items/.hidden" << false;
        QTest::newRow("encoded dots after a percent") << "/items/%252e%252e" << false;
        QTest::newRow("dot dot inside an encoded segment") << "/items/a%2F..%2Fb" << false;
    }

    void clientRefusesAddressesWithDotSegments()
    {
        QFETCH(QString, path);
        QFETCH(bool, refused);
        m.fake().on("GET", QStringLiteral("/*"), Reply::json({{"ok", true}}));
        std::optional<DioException> failure;
        try {
            (void)TestAwait::awaitTask(DioClient::instance().request(HttpRequest::get(path)));
        } catch (const DioException& error) {
            failure.emplace(error);
        }
        QStringList arrived;
        for (const auto& request : m.fake().requests()) {
            if (request.path != QLatin1String("/auth/me")) {
                arrived.append(request.path);
            }
        }
        if (refused) {
            QVERIFY(failure);
            QCOMPARE(failure->type(), DioExceptionType::unknown);
            QVERIFY(!failure->response());
            QCOMPARE(arrived, QStringList());
        } else {
            QVERIFY(!failure);
            QCOMPARE(arrived, QStringList{path});
        }
    }
};

KELD_TEST(TestRequestConfinement);
#include "tst_request_confinement.moc"
