#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "event_waits.h"
#include "tst_dio_client_support.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;
using namespace DioTestSupport;
using Reply = FakeService::Reply;
using Chunk = FakeService::Chunk;

namespace {

const QString kDioClientCapsPath = QStringLiteral("/files/blob");
const QString kDioClientCapsTooLarge = QStringLiteral("The reply was larger than ");

// Waits for the request; fails the test past `limitMs`.
std::shared_ptr<Pending> finishCapped(std::shared_ptr<Pending> pending, int limitMs)
{
    (void)EventWaits::waitFor([&pending] { return pending->done; }, limitMs);
    return pending;
}

// `size` bytes as one piece (Content-Length) or as 64 KiB chunks (chunked, no length known).
Reply cappedBody(qsizetype size, bool chunked)
{
    const QByteArray body(size, 'b');
    if (!chunked) {
        return Reply::bytes(body, 200, "application/octet-stream");
    }
    QList<Chunk> chunks;
    constexpr qsizetype piece = 64 * 1024;
    for (qsizetype at = 0; at < size; at += piece) {
        chunks.append({body.mid(at, piece)});
    }
    return Reply::stream(chunks, 200, "application/octet-stream");
}

// `size` bytes in which no piece repeats another: a piece lost, doubled or moved shows.
QByteArray dioCapsPatterned(qsizetype size)
{
    QByteArray body(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        body[i] = char((i * 131 + (i >> 12) * 7) & 0xFF);
    }
    return body;
}

// One byte per `interval`, far longer than any test waits.
Reply trickle(std::chrono::milliseconds interval)
{
    QList<Chunk> chunks;
    for (int i = 0; i < 20000; ++i) {
        chunks.append({QByteArray("x"), interval});
    }
    return Reply::stream(chunks, 200, "application/octet-stream");
}

// 64 KiB pieces in quick succession, far more than any cap.
Reply flood()
{
    QList<Chunk> chunks;
    const QByteArray piece(64 * 1024, 'f');
    for (int i = 0; i < 2048; ++i) {
        chunks.append({piece, 5ms});
    }
    return Reply::stream(chunks, 200, "application/octet-stream");
}

} // namespace

// The shared HTTP client bounds every reply body: in size (a cap per request, 32 MiB unless the
// call sets another) and in time (the whole body, besides the idle receive time-out). A body
// past the cap fails with a clear error, never as a success with a cut body.
class TestDioClientCaps final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
    }

    void cleanup() { m.tearDown(); }

    void aBodyIsReadUpToItsCap_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("chunked");
        // Unset: the client's default cap.
        QTest::addColumn<std::optional<qint64>>("cap");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("capText");
        const qint64 small = 256 * 1024;
        const qsizetype byDefault = HttpRequest::kDefaultMaxReplyBytes;
        QTest::newRow("just under a call's cap")
            << qsizetype(small - 1) << false << std::optional(small) << true << QString();
        QTest::newRow("exactly a call's cap, chunked")
            << qsizetype(small) << true << std::optional(small) << true << QString();
        QTest::newRow("one byte over a call's cap")
            << qsizetype(small + 1) << false << std::optional(small) << false
            << QStringLiteral("262144 bytes");
        QTest::newRow("over a call's cap, chunked")
            << qsizetype(small + 64 * 1024) << true << std::optional(small) << false
            << QStringLiteral("262144 bytes");
        QTest::newRow("exactly the default cap")
            << byDefault << false << std::optional<qint64>() << true << QString();
        QTest::newRow("one byte over the default cap")
            << byDefault + 1 << false << std::optional<qint64>() << false
            << QStringLiteral("32 MiB");
        QTest::newRow("over the default cap, chunked")
            << byDefault + 1 << true << std::optional<qint64>() << false
            << QStringLiteral("32 MiB");
        QTest::newRow("no cap for this call")
            << qsizetype(small * 4) << true << std::optional<qint64>(0) << true << QString();
    }

    void aBodyIsReadUpToItsCap()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, chunked);
        QFETCH(std::optional<qint64>, cap);
        QFETCH(bool, passes);
        QFETCH(QString, capText);
        m.fake().on("GET", kDioClientCapsPath, cappedBody(size, chunked));
        HttpRequest request = HttpRequest::get(kDioClientCapsPath);
        request.rawResponse = true;
        request.maxReplyBytes = cap;
        auto pending = finishCapped(start(request), 20000);
        QVERIFY(pending->done);
        if (passes) {
            QVERIFY2(pending->response,
                     pending->error ? qPrintable(pending->error->message()) : "");
            QCOMPARE(pending->response->bytes().size(), size);
            return;
        }
        QVERIFY2(!pending->response, "a reply past the cap was answered as a success");
        QVERIFY(pending->error);
        QCOMPARE(pending->error->type(), DioExceptionType::unknown);
        QCOMPARE(pending->error->message(), kDioClientCapsTooLarge + capText);
        QVERIFY(m.m_signOuts.isEmpty());
    }

    // However the body arrives, the caller gets all of it in order, and an error keeps its body.
    void aBodyArrivesWholeInAnyPieces_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const QByteArray large = dioCapsPatterned(3 * 1024 * 1024 + 17);
        const QByteArray small = dioCapsPatterned(300 * 1024 + 5);
        QList<Chunk> pieces;
        for (qsizetype at = 0; at < large.size(); at += 40000) {
            pieces.append({large.mid(at, 40000)});
        }
        QTest::newRow("its length told")
            << Reply::bytes(large, 200, "application/octet-stream") << large << 200;
        const QByteArray whole = dioCapsPatterned(2 * 1024 * 1024);
        QTest::newRow("its length told, a whole number of MiB")
            << Reply::bytes(whole, 200, "application/octet-stream") << whole << 200;
        QTest::newRow("chunked, no length told")
            << Reply::stream(pieces, 200, "application/octet-stream") << large << 200;
        QTest::newRow("trickled in pieces")
            << Reply::bytes(small, 200, "application/octet-stream").withTrickle(2 * 1024 * 1024)
            << small << 200;
        QTest::newRow("an error's body")
            << Reply::bytes(small, 404, "application/octet-stream") << small << 404;
        QTest::newRow("empty") << Reply::bytes(QByteArray(), 200, "application/octet-stream")
                               << QByteArray() << 200;
    }

    void aBodyArrivesWholeInAnyPieces()
    {
        QFETCH(Reply, reply);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        m.fake().on("GET", kDioClientCapsPath, reply);
        HttpRequest request = HttpRequest::get(kDioClientCapsPath);
        request.rawResponse = true;
        auto pending = finishCapped(start(request), 20000);
        QVERIFY(pending->done);
        const HttpResponse* response = nullptr;
        if (status == 200) {
            QVERIFY2(pending->response,
                     pending->error ? qPrintable(pending->error->message()) : "");
            response = &*pending->response;
        } else {
            QVERIFY(pending->error && pending->error->response());
            response = &*pending->error->response();
        }
        QCOMPARE(response->statusCode(), status);
        QCOMPARE(response->bytes().size(), body.size());
        QVERIFY(response->bytes() == body);
    }

    void anEndlessBodyEnds_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<DioExceptionType>("type");
        QTest::addColumn<QString>("message");
        // Every byte comes well within the idle time-out: only the limit on the whole body
        // ends it.
        QTest::newRow("a byte at a time")
            << trickle(50ms) << DioExceptionType::receiveTimeout
            << QStringLiteral("The request timed out (receiveTimeout)");
        QTest::newRow("a flood") << flood() << DioExceptionType::unknown
                                 << kDioClientCapsTooLarge + QStringLiteral("1 MiB");
    }

    void anEndlessBodyEnds()
    {
        QFETCH(Reply, reply);
        QFETCH(DioExceptionType, type);
        QFETCH(QString, message);
        m.fake().on("GET", kDioClientCapsPath, reply);
        HttpRequest request = HttpRequest::get(kDioClientCapsPath);
        request.rawResponse = true;
        request.receiveTimeout = 500ms;
        request.receiveTotalTimeout = 1500ms;
        request.maxReplyBytes = 1024 * 1024;
        QElapsedTimer clock;
        clock.start();
        auto pending = finishCapped(start(request), 10000);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(pending->done, "an endless body is still read");
        QVERIFY(!pending->response);
        QVERIFY(pending->error);
        QCOMPARE(pending->error->type(), type);
        QCOMPARE(pending->error->message(), message);
        QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));
        if (type == DioExceptionType::receiveTimeout) {
            QVERIFY2(elapsed >= 1400, qPrintable(QString::number(elapsed)));
        }
    }

private:
    Fixture m;
};

KELD_TEST(TestDioClientCaps);

#include "tst_dio_client_caps.moc"
