#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "services/net/dio_client.h"
#include "state/studio/image_editor_remote.h"

#include <QTest>

#include <memory>

using namespace AuthTest;
using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;
using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<RequestOutcome<Json>> sendOne(ImageEditorRemote& remote, const QString& kind)
{
    if (kind == QStringLiteral("canvas assist")) {
        return remote.canvasAssist(Json{{"ask", "brighter"}, {"mode", "tune"}});
    }
    if (kind == QStringLiteral("font catalog")) {
        return remote.fontCatalog();
    }
    return remote.font(QStringLiteral("Inter"), QStringLiteral("700"));
}

} // namespace

// The image editor's own requests: what each sends and answers, and that closing the editor
// while one runs cancels it.
class TestImageEditorRemote final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<AuthEnv>(); }
    void cleanup() { m_env.reset(); }

    void eachRequest_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("canvas assist")
            << u"canvas assist"_s << QByteArray("POST") << u"/media/canvas-assist"_s;
        QTest::newRow("font catalog")
            << u"font catalog"_s << QByteArray("GET") << u"/fonts/catalog"_s;
        QTest::newRow("font") << u"font"_s << QByteArray("GET") << u"/fonts/font"_s;
    }

    // Answered: the body as the service sent it, and the request as the web application asked.
    // Refused: the failure, for the editor to answer its web application with.
    void eachRequest()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        const Json body{{"data", {{"families", Json::array({"Inter"})}}}};
        m_env->service.on(method, path, Reply::json(body));
        ImageEditorRemote remote(DioClient::instance());

        const RequestOutcome<Json> answered = TestAwait::awaitTask(sendOne(remote, kind));
        QVERIFY(answered.succeeded());
        QVERIFY(answered.value() == body);
        const FakeService::RecordedRequest sent = m_env->service.requests().last();
        QCOMPARE(sent.method, method);
        if (kind == u"canvas assist"_s) {
            QVERIFY(Json::parse(sent.body.toStdString()) ==
                    (Json{{"ask", "brighter"}, {"mode", "tune"}}));
        } else if (kind == u"font"_s) {
            QCOMPARE(sent.query.queryItemValue(u"family"_s), u"Inter"_s);
            QCOMPARE(sent.query.queryItemValue(u"weight"_s), u"700"_s);
        }

        m_env->service.on(method, path, Reply::json({{"message", "Nope"}}, 500));
        const RequestOutcome<Json> refused = TestAwait::awaitTask(sendOne(remote, kind));
        QVERIFY(refused.failed());
    }

    void closedMidRequestCancelsIt_data() { eachRequest_data(); }

    // The editor closed while a request runs: the request is cancelled (its connection closes)
    // and its caller is told it was dropped, not handed a failure to show.
    void closedMidRequestCancelsIt()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        m_env->service.on(method, path, Reply::hanging());
        auto remote = std::make_unique<ImageEditorRemote>(DioClient::instance());
        QCoro::Task<RequestOutcome<Json>> running = sendOne(*remote, kind);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count(method, path), 1, 3000);

        remote.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.openConnectionCount(), 0, 3000);
        const RequestOutcome<Json> outcome =
            TestAwait::awaitTask(std::move(running), std::chrono::seconds(3));
        QVERIFY(outcome.dropped());
        QCOMPARE(m_env->service.count(method, path), 1);
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestImageEditorRemote);
#include "tst_image_editor_remote.moc"
