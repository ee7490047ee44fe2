#include "support/fake_service.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using Reply = FakeService::Reply;
using RecordedRequest = FakeService::RecordedRequest;

namespace {

constexpr int kTimeoutMs = 3000;

} // namespace

class TestFakeService final : public QObject {
    Q_OBJECT
private:
    FakeService* m_service = nullptr;
    QNetworkAccessManager* m_network = nullptr;

    std::unique_ptr<QNetworkReply> get(const QString& path)
    {
        return std::unique_ptr<QNetworkReply>(
            m_network->get(QNetworkRequest(m_service->url(path))));
    }

    static int statusOf(const QNetworkReply& reply)
    {
        return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

private Q_SLOTS:
    void init()
    {
        m_service = new FakeService(this);
        QVERIFY(m_service->listen());
        m_network = new QNetworkAccessManager(this);
    }

    void cleanup()
    {
        delete m_network;
        delete m_service;
    }

    void recordsRequestAndAnswersScriptedReply_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("post json") << QByteArray("POST") << QByteArray(R"({"a":1})");
        QTest::newRow("patch bytes")
            << QByteArray("PATCH") << QByteArray("part one\r\n\r\npart two");
        QTest::newRow("delete without body") << QByteArray("DELETE") << QByteArray();
    }

    void recordsRequestAndAnswersScriptedReply()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        m_service->on(method, QStringLiteral("/items/a%2Fb"),
                      Reply::json({{"id", 7}}, 201).withHeader("X-Reply", "yes"));
        QSignalSpy received(m_service, &FakeService::requestReceived);

        QNetworkRequest request(m_service->url(QStringLiteral("/items/a%2Fb?tag=a%20b&n=1")));
        request.setRawHeader("X-Custom", "value 1");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(m_network->sendCustomRequest(request, method, body));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kTimeoutMs);

        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(statusOf(*reply), 201);
        QCOMPARE(reply->rawHeader("x-reply"), QByteArray("yes"));
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                 QStringLiteral("application/json"));
        QCOMPARE(reply->readAll(), QByteArray(R"({"id":7})"));

        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().first().value<RecordedRequest>().body, body);
        const auto recorded = m_service->requestsTo(method, QStringLiteral("/items/a%2Fb"));
        QCOMPARE(recorded.size(), 1);
        const RecordedRequest& seen = recorded.first();
        QCOMPARE(seen.method, method);
        QCOMPARE(seen.path, QStringLiteral("/items/a%2Fb"));
        QCOMPARE(seen.query.queryItemValue(QStringLiteral("tag"), QUrl::FullyDecoded),
                 QStringLiteral("a b"));
        QCOMPARE(seen.query.queryItemValue(QStringLiteral("n")), QStringLiteral("1"));
        QCOMPARE(seen.header("x-CUSTOM"), QByteArray("value 1"));
        QVERIFY(!seen.hasHeader("X-Absent"));
        QCOMPARE(seen.body, body);
    }

    // Framings a client library does not produce on demand, written on a raw socket.
    void parsesRawRequestFraming_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QList<QByteArray>>("bodies");

        QTest::newRow("chunked body with extension and trailer")
            << QByteArray("POST /up HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "5;name=x\r\nhello\r\n6\r\n world\r\n0\r\nX-Trailer: 1\r\n\r\n")
            << QList<QByteArray>{"hello world"};
        QTest::newRow("pipelined requests on one connection")
            << QByteArray("POST /up HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\none"
                          "POST /up HTTP/1.1\r\nhost: x\r\ncontent-length: 3\r\n\r\ntwo")
            << QList<QByteArray>{"one", "two"};
    }

    void parsesRawRequestFraming()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QList<QByteArray>, bodies);
        // The body ends its line so that the next status line starts one.
        m_service->on("POST", QStringLiteral("/up"), Reply::bytes("ok\n").withDelay(20ms));

        QTcpSocket socket;
        QByteArray response;
        connect(&socket, &QTcpSocket::readyRead, this, [&] { response += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, m_service->port());
        socket.write(raw);

        const QList<QByteArray> answered(bodies.size(), "HTTP/1.1 200 OK\r\n");
        auto statusLines = [&response] {
            QList<QByteArray> lines;
            for (const auto& line : response.split('\n')) {
                if (line.startsWith("HTTP/")) {
                    lines.append(line + '\n');
                }
            }
            return lines;
        };
        QTRY_COMPARE_WITH_TIMEOUT(statusLines(), answered, kTimeoutMs);
        QList<QByteArray> seen;
        for (const auto& request : m_service->requests()) {
            seen.append(request.body);
        }
        QCOMPARE(seen, bodies);
    }

    // The request target in origin form may carry an address in its query; absolute form keeps
    // only its path and query.
    void readsTheRequestTarget_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");

        QTest::newRow("origin form with an address in the query")
            << QByteArray("/posts?url=https://facebook.example/rua") << "/posts"
            << "https://facebook.example/rua";
        QTest::newRow("absolute form") << QByteArray("http://127.0.0.1:1/posts?url=x") << "/posts"
                                       << "x";
        QTest::newRow("absolute form without a path") << QByteArray("http://127.0.0.1:1") << "/"
                                                      << "";
    }

    void readsTheRequestTarget()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, path);
        QFETCH(QString, url);
        m_service->on("GET", path, Reply::bytes("ok"));

        QTcpSocket socket;
        QByteArray response;
        connect(&socket, &QTcpSocket::readyRead, this, [&] { response += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, m_service->port());
        socket.write("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(response.startsWith("HTTP/1.1 200"), kTimeoutMs);
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(m_service->requests().first().path, path);
        QCOMPARE(m_service->requests().first().query.queryItemValue(QStringLiteral("url"),
                                                                    QUrl::FullyDecoded),
                 url);
    }

    void routesByMethodPathPatternAndPredicate_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("exact path") << QStringLiteral("/chats") << 200 << QByteArray("list");
        QTest::newRow("exact wins over a later pattern")
            << QStringLiteral("/chats/special") << 200 << QByteArray("special");
        QTest::newRow("trailing star matches by prefix")
            << QStringLiteral("/chats/7/messages") << 200 << QByteArray("any chat");
        QTest::newRow("predicate")
            << QStringLiteral("/files/report.pdf") << 200 << QByteArray("pdf");
        QTest::newRow("handler sees the query")
            << QStringLiteral("/echo?word=hello") << 200 << QByteArray("hello");
        QTest::newRow("unrouted path gives 404 json")
            << QStringLiteral("/nowhere") << 404
            << QByteArray(
                   R"({"status":"error","statusCode":404,"message":"No route for GET /nowhere"})");
        QTest::newRow("other method is unrouted")
            << QStringLiteral("/post-only") << 404
            << QByteArray(
                   R"({"status":"error","statusCode":404,"message":"No route for GET /post-only"})");
    }

    void routesByMethodPathPatternAndPredicate()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_service->on("GET", QStringLiteral("/chats"), Reply::bytes("list"));
        m_service->on("GET", QStringLiteral("/chats/special"), Reply::bytes("special"));
        m_service->on("GET", QStringLiteral("/chats/*"), Reply::bytes("any chat"));
        m_service->on([](const RecordedRequest& request) { return request.path.endsWith(".pdf"); },
                      [](const RecordedRequest&) { return Reply::bytes("pdf"); });
        m_service->on("GET", QStringLiteral("/echo"), [](const RecordedRequest& request) {
            return Reply::bytes(request.query.queryItemValue(QStringLiteral("word")).toUtf8());
        });
        m_service->on("POST", QStringLiteral("/post-only"), Reply::empty(204));

        auto reply = get(path);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kTimeoutMs);
        QCOMPARE(statusOf(*reply), status);
        QCOMPARE(reply->readAll(), body);
    }

    // Sequential calls also run over one kept-alive connection.
    void sequenceAdvancesAndRepeatsLastReply()
    {
        m_service->on(
            "GET", QStringLiteral("/poll"),
            QList<Reply>{Reply::empty(503), Reply::bytes("second", 202), Reply::bytes("done")});
        QList<std::pair<int, QByteArray>> answers;
        for (int i = 0; i < 4; ++i) {
            auto reply = get(QStringLiteral("/poll"));
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kTimeoutMs);
            answers.append({statusOf(*reply), reply->readAll()});
        }
        const QList<std::pair<int, QByteArray>> expected{
            {503, ""}, {202, "second"}, {200, "done"}, {200, "done"}};
        QCOMPARE(answers, expected);
        QCOMPARE(m_service->count("GET", QStringLiteral("/poll")), 4);
    }

    void delayedReplyWaitsBeforeAnswering()
    {
        m_service->on("GET", QStringLiteral("/slow"), Reply::bytes("late").withDelay(300ms));
        QElapsedTimer elapsed;
        elapsed.start();
        auto reply = get(QStringLiteral("/slow"));
        QTRY_COMPARE_WITH_TIMEOUT(m_service->count("GET", QStringLiteral("/slow")), 1, kTimeoutMs);
        QVERIFY(!reply->isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kTimeoutMs);
        QVERIFY(elapsed.elapsed() >= 300);
        QCOMPARE(reply->readAll(), QByteArray("late"));
    }

    void streamedChunksArriveSeparately()
    {
        // "é" is 0xC3 0xA9: the first chunk ends inside it. The client reads on another thread;
        // the gap between chunks must outlast a busy machine's scheduling delays.
        const QList<QByteArray> pieces{"caf\xC3", "\xA9 au", " lait"};
        QList<FakeService::Chunk> chunks;
        for (const auto& piece : pieces) {
            chunks.append({piece, 150ms});
        }
        m_service->on("GET", QStringLiteral("/stream"), Reply::stream(chunks));

        auto reply = get(QStringLiteral("/stream"));
        QList<QByteArray> reads;
        connect(reply.get(), &QNetworkReply::readyRead, this,
                [&reads, raw = reply.get()] { reads.append(raw->readAll()); });
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kTimeoutMs);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reads, pieces);
        QCOMPARE(QString::fromUtf8(reads.join()), QStringLiteral("café au lait"));
    }

    void cutConnectionFailsTheReply_data()
    {
        QTest::addColumn<Reply>("scripted");
        QTest::addColumn<QByteArray>("received");

        QTest::newRow("closed without any reply") << Reply::dropped() << QByteArray();
        QTest::newRow("closed mid plain body")
            << Reply::bytes("0123456789").withCut(FakeService::Cut::midBody) << QByteArray("01234");
        QTest::newRow("closed mid stream")
            << Reply::stream({{"one ", 0ms}, {"two", 30ms}}).withCut(FakeService::Cut::midBody)
            << QByteArray("one two");
    }

    void cutConnectionFailsTheReply()
    {
        QFETCH(Reply, scripted);
        QFETCH(QByteArray, received);
        m_service->on("GET", QStringLiteral("/cut"), scripted);

        auto reply = get(QStringLiteral("/cut"));
        QByteArray data;
        connect(reply.get(), &QNetworkReply::readyRead, this,
                [&data, raw = reply.get()] { data += raw->readAll(); });
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kTimeoutMs);
        QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
        data += reply->readAll();
        QCOMPARE(data, received);
    }

    // A reply is under way from its request's arrival until its last byte is out, or until the
    // client drops the connection; a hanging one never counts.
    void repliesUnderWayUntilTheyAreOut_data()
    {
        QTest::addColumn<Reply>("scripted");
        QTest::addColumn<bool>("abort");
        QTest::addColumn<int>("whileOut");

        QTest::newRow("delayed") << Reply::bytes("late").withDelay(200ms) << false << 1;
        QTest::newRow("streamed") << Reply::stream({{"one ", 0ms}, {"two", 200ms}}) << false << 1;
        QTest::newRow("hanging") << Reply::hanging() << false << 0;
        QTest::newRow("dropped by the client") << Reply::bytes("late").withDelay(5s) << true << 1;
    }

    void repliesUnderWayUntilTheyAreOut()
    {
        QFETCH(Reply, scripted);
        QFETCH(bool, abort);
        QFETCH(int, whileOut);
        m_service->on("GET", QStringLiteral("/r"), scripted);
        QCOMPARE(m_service->repliesUnderWay(), 0);
        auto reply = get(QStringLiteral("/r"));
        QTRY_COMPARE_WITH_TIMEOUT(m_service->count("GET", QStringLiteral("/r")), 1, kTimeoutMs);
        QCOMPARE(m_service->repliesUnderWay(), whileOut);
        if (abort) {
            reply->abort();
        } else if (whileOut > 0) {
            QVERIFY(!reply->isFinished());
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kTimeoutMs);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_service->repliesUnderWay(), 0, kTimeoutMs);
    }
};

KELD_TEST(TestFakeService);
#include "tst_fake_service.moc"
