#include "support/fake_service.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using Reply = FakeService::Reply;
using Cut = FakeService::Cut;

namespace {

// What a raw client read from one request: every byte, and how the connection ended.
struct Exchange {
    QByteArray bytes;
    bool closedByPeer = false;
    // When the last byte arrived, from the request on.
    qint64 lastByteMs = 0;
};

// Whether `bytes` hold one whole response: a head and the body its Content-Length promises, or a
// chunked body up to its final chunk.
bool isWholeResponse(const QByteArray& bytes);

// Sends one request and reads until the peer ends the connection or `waitMs` pass; with
// `untilWhole`, also until a whole response has arrived (the connection is kept alive, so the
// peer never ends it). Reading is driven by the socket's own signals.
Exchange exchange(const FakeService& service, int waitMs, bool untilWhole = false)
{
    Exchange out;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), service.port());
    if (!socket.waitForConnected(2000)) {
        return out;
    }
    QElapsedTimer clock;
    QEventLoop loop;
    const auto read = [&] {
        const QByteArray more = socket.readAll();
        if (!more.isEmpty()) {
            out.bytes += more;
            out.lastByteMs = clock.elapsed();
        }
        if (untilWhole && isWholeResponse(out.bytes)) {
            loop.quit();
        }
    };
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, read);
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
        out.closedByPeer = true;
        loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    socket.write("GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n");
    clock.start();
    deadline.start(waitMs);
    loop.exec();
    out.bytes += socket.readAll();
    if (socket.state() != QAbstractSocket::ConnectedState) {
        out.closedByPeer = true;
    }
    return out;
}

QByteArray bodyOf(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : bytes.mid(end + 4);
}

// The payload of a chunked body, and whether its final chunk arrived.
std::pair<QByteArray, bool> unchunk(QByteArray body)
{
    QByteArray payload;
    for (;;) {
        const qsizetype lineEnd = body.indexOf("\r\n");
        if (lineEnd < 0) {
            return {payload, false};
        }
        const qsizetype size = body.left(lineEnd).toLongLong(nullptr, 16);
        if (size == 0) {
            return {payload, true};
        }
        payload += body.mid(lineEnd + 2, size);
        if (body.size() < lineEnd + 2 + size + 2) {
            return {payload, false};
        }
        body.remove(0, lineEnd + 2 + size + 2);
    }
}

bool isWholeResponse(const QByteArray& bytes)
{
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return false;
    }
    const QByteArray head = bytes.left(headEnd).toLower();
    if (head.contains("transfer-encoding: chunked")) {
        return unchunk(bodyOf(bytes)).second;
    }
    const qsizetype at = head.indexOf("content-length:");
    if (at < 0) {
        return false;
    }
    const qsizetype lineEnd = head.indexOf("\r\n", at);
    const qsizetype length =
        head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toLongLong();
    return bodyOf(bytes).size() >= length;
}

const QByteArray kBody = "0123456789abcdefghij";

QList<FakeService::Chunk> threeChunks()
{
    return {{"event-one\n"}, {"event-two\n", 20ms}, {"event-three\n", 20ms}};
}

} // namespace

// The faults the fake service injects, seen byte by byte from a raw client: what the fault tests
// of the client rely on.
class TestFakeServiceFaults final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FakeService> m_service;

private Q_SLOTS:
    void init()
    {
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->listen());
    }

    void cleanup() { m_service.reset(); }

    void aPlainBodyIsCutAfterExactlyTheBytesAsked_data()
    {
        QTest::addColumn<qsizetype>("after");
        QTest::addColumn<Cut>("how");
        for (const qsizetype after : {qsizetype(0), qsizetype(1), qsizetype(19), qsizetype(20)}) {
            QTest::addRow("close after %lld", qlonglong(after)) << after << Cut::afterBytes;
            QTest::addRow("reset after %lld", qlonglong(after)) << after << Cut::reset;
        }
    }

    void aPlainBodyIsCutAfterExactlyTheBytesAsked()
    {
        QFETCH(qsizetype, after);
        QFETCH(Cut, how);
        m_service->on("GET", QStringLiteral("/x"), Reply::bytes(kBody).withCutAfter(after, how));
        const Exchange seen = exchange(*m_service, 3000);
        QVERIFY(seen.closedByPeer);
        QVERIFY(seen.bytes.startsWith("HTTP/1.1 200 OK\r\n"));
        // The head still promises the whole body.
        QVERIFY(seen.bytes.contains("Content-Length: 20\r\n"));
        QCOMPARE(bodyOf(seen.bytes), kBody.left(after));
    }

    void aStreamIsCutAtAnyByteOfItsPayload_data()
    {
        QTest::addColumn<qsizetype>("after");
        QTest::addColumn<Cut>("how");
        // Chunk boundaries at 10 and 20, the payload ends at 32.
        for (const qsizetype after :
             std::initializer_list<qsizetype>{0, 9, 10, 11, 20, 31, 32, 40}) {
            QTest::addRow("close after %lld", qlonglong(after)) << after << Cut::afterBytes;
        }
        QTest::addRow("reset after 11") << qsizetype(11) << Cut::reset;
    }

    void aStreamIsCutAtAnyByteOfItsPayload()
    {
        QFETCH(qsizetype, after);
        QFETCH(Cut, how);
        m_service->on("GET", QStringLiteral("/x"),
                      Reply::stream(threeChunks()).withCutAfter(after, how));
        const Exchange seen = exchange(*m_service, 3000);
        QVERIFY(seen.closedByPeer);
        const auto [payload, ended] = unchunk(bodyOf(seen.bytes));
        QCOMPARE(payload, QByteArray("event-one\nevent-two\nevent-three\n").left(after));
        // A cut body never reads as complete.
        QVERIFY(!ended);
    }

    void aHangingReplyWritesNothingAndKeepsTheConnection_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("before the head") << Reply::hanging() << QByteArray();
        QTest::newRow("inside a plain body")
            << Reply::bytes(kBody).withCutAfter(5, Cut::hang) << kBody.left(5);
        QTest::newRow("inside a stream") << Reply::stream(threeChunks()).withCutAfter(13, Cut::hang)
                                         << QByteArray("event-one\neve");
    }

    void aHangingReplyWritesNothingAndKeepsTheConnection()
    {
        QFETCH(Reply, reply);
        QFETCH(QByteArray, expected);
        m_service->on("GET", QStringLiteral("/x"), reply);
        // Nothing more may come: the window is ten times the longest gap between the pieces
        // the service writes (20 ms between chunks), so a piece written after the cut would
        // arrive within it.
        const Exchange seen = exchange(*m_service, 200);
        QVERIFY(!seen.closedByPeer);
        if (expected.isEmpty() && reply.chunks.isEmpty() && reply.cutAfter < 0) {
            QCOMPARE(seen.bytes, QByteArray());
        } else if (reply.chunks.isEmpty()) {
            QCOMPARE(bodyOf(seen.bytes), expected);
        } else {
            QCOMPARE(unchunk(bodyOf(seen.bytes)).first, expected);
        }
        QCOMPARE(m_service->count("GET", QStringLiteral("/x")), 1);
    }

    void aResetBeforeTheHeadSendsNoByte()
    {
        m_service->on("GET", QStringLiteral("/x"), Reply::reset());
        const Exchange seen = exchange(*m_service, 3000);
        QVERIFY(seen.closedByPeer);
        QCOMPARE(seen.bytes, QByteArray());
    }

    void aTrickledBodyArrivesWholeAtTheRateAsked_data()
    {
        QTest::addColumn<bool>("streamed");
        QTest::newRow("plain body") << false;
        QTest::newRow("streamed body") << true;
    }

    void aTrickledBodyArrivesWholeAtTheRateAsked()
    {
        QFETCH(bool, streamed);
        const QByteArray body(1536, 'x');
        Reply reply =
            streamed ? Reply::stream({{body.left(700)}, {body.mid(700)}}) : Reply::bytes(body);
        m_service->on("GET", QStringLiteral("/x"), reply.withTrickle(1024));
        const Exchange seen = exchange(*m_service, 5000, true);
        const QByteArray received =
            streamed ? unchunk(bodyOf(seen.bytes)).first : bodyOf(seen.bytes);
        QCOMPARE(received, body);
        // 1.5 KB at 1 KB/s: about one and a half seconds, never all at once.
        QVERIFY2(seen.lastByteMs >= 1200 && seen.lastByteMs < 4000,
                 qPrintable(QString::number(seen.lastByteMs)));
    }

    void everyRequestGetsTheOutageReplyUntilItEnds()
    {
        m_service->on("GET", QStringLiteral("/x"), Reply::bytes("fine"));
        m_service->answerEveryRequest(Reply::empty(401), [](const auto& request) {
            return request.header("Authorization") == "Bearer fresh";
        });
        QVERIFY(exchange(*m_service, 1000, true).bytes.startsWith("HTTP/1.1 401 "));

        QTcpSocket exempt;
        exempt.connectToHost(QStringLiteral("127.0.0.1"), m_service->port());
        QVERIFY(exempt.waitForConnected(2000));
        exempt.write("GET /x HTTP/1.1\r\nHost: a\r\nAuthorization: Bearer fresh\r\n\r\n");
        // The service answers from this thread's event loop: wait by spinning it.
        QTRY_VERIFY_WITH_TIMEOUT(exempt.bytesAvailable() > 0, 2000);
        QVERIFY(exempt.readAll().startsWith("HTTP/1.1 200 "));

        m_service->stopAnsweringEveryRequest();
        QVERIFY(exchange(*m_service, 1000, true).bytes.startsWith("HTTP/1.1 200 "));
        // Answered by the outage or not, every request is recorded.
        QCOMPARE(m_service->count("GET", QStringLiteral("/x")), 3);
    }

    void issuedSecretsAreRecordedForTheCheckAtRest()
    {
        QTemporaryDir dir;
        const QByteArray previous = qgetenv("KELD_ISSUED_SECRETS_FILE");
        const QString file = dir.filePath(QStringLiteral("issued.txt"));
        qputenv("KELD_ISSUED_SECRETS_FILE", file.toUtf8());
        const auto restore = qScopeGuard([&] {
            if (previous.isEmpty()) {
                qunsetenv("KELD_ISSUED_SECRETS_FILE");
            } else {
                qputenv("KELD_ISSUED_SECRETS_FILE", previous);
            }
        });
        const nlohmann::ordered_json issued{
            {"data", {{"access_token", "acc-123456"}, {"user", {{"refreshToken", "ref-654321"}}}}},
            {"code", "verify-777"},
            {"token", "short"}};
        m_service->on("GET", QStringLiteral("/x"), Reply::json(issued));
        m_service->on("GET", QStringLiteral("/refused"),
                      Reply::json({{"code", "TOKEN_EXPIRED"}}, 401));
        QVERIFY(exchange(*m_service, 1000, true).bytes.contains("acc-123456"));

        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_service->port());
        QVERIFY(socket.waitForConnected(2000));
        socket.write("POST /refused?otp=otp-4242 HTTP/1.1\r\nHost: a\r\nAuthorization: Bearer "
                     "bearer-999\r\nContent-Type: application/json\r\nContent-Length: 24\r\n\r\n"
                     "{\"password\":\"pw-secret\"}");
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requests().size(), 2, 2000);
        FakeService::recordIssuedSecret(QStringLiteral("page-code-31"));

        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        QStringList lines =
            QString::fromUtf8(read.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.sort();
        // The refusal's reason code and values too short to look for are left out.
        QCOMPARE(lines, (QStringList{"acc-123456", "bearer-999", "otp-4242", "page-code-31",
                                     "pw-secret", "ref-654321", "verify-777"}));
    }
};

KELD_TEST(TestFakeServiceFaults);

#include "tst_fake_service_faults.moc"
