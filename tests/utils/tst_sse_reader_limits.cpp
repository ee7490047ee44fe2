#include "support/test_registry.h"

#include "utils/sse_reader.h"

#include <QTest>

namespace {

constexpr qsizetype kCap = SseReader::kMaxLength;

} // namespace

// The event-stream reader's cap: a line, or the data of one event, past kMaxLength fails the
// body with an error instead of growing without end; what came before it is still read, and a
// finished reader reads the next body afresh.
class TestSseReaderLimits final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aStreamWithoutLineEndsEndsAtTheCap_data()
    {
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<qsizetype>("chunkSize");
        QTest::newRow("ASCII in network-sized chunks") << QByteArray("a") << qsizetype(16 * 1024);
        QTest::newRow("ASCII in one chunk past the cap") << QByteArray("a") << kCap + 1;
        // No ASCII byte: nothing can be decoded safely, so the bytes wait undecoded.
        QTest::newRow("two-byte characters only") << QByteArray("\xC3\xA9") << qsizetype(16 * 1024);
        QTest::newRow("bytes that are no UTF-8") << QByteArray("\xFF") << qsizetype(99991);
    }

    void aStreamWithoutLineEndsEndsAtTheCap()
    {
        QFETCH(QByteArray, unit);
        QFETCH(qsizetype, chunkSize);
        SseReader reader;
        QCOMPARE(reader.feed("event: e\ndata: before\n\nevent: f\ndata: "),
                 (QList<SseEvent>{{"e", "before"}}));
        const QByteArray chunk = unit.repeated(chunkSize / unit.size());
        qsizetype fed = 0;
        while (!reader.error()) {
            QCOMPARE(reader.feed(chunk), QList<SseEvent>{});
            fed += chunk.size();
            // One chunk past the cap at most: what the reader holds stays bounded.
            QVERIFY2(fed <= kCap * unit.size() + chunk.size(), qPrintable(QString::number(fed)));
        }
        QVERIFY(fed > kCap / 2);
        QVERIFY(reader.error()->contains(QString::number(kCap)));
        // Later bytes, line ends and all, are not read.
        QCOMPARE(reader.feed("\n\nevent: g\ndata: lost\n\n"), QList<SseEvent>{});
        reader.finish();
        QCOMPARE(reader.error(), std::nullopt);
        QCOMPARE(reader.feed("event: h\ndata: next\n\n"), (QList<SseEvent>{{"h", "next"}}));
    }

    void aLineAtTheCapIsReadAndOneMoreFails_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<qsizetype>("chunkSize");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the cap, whole") << kCap << kCap + 64 << true;
        QTest::newRow("at the cap, in pieces") << kCap << qsizetype(65537) << true;
        QTest::newRow("one past the cap, whole") << kCap + 1 << kCap + 64 << false;
        QTest::newRow("one past the cap, in pieces") << kCap + 1 << qsizetype(65537) << false;
    }

    void aLineAtTheCapIsReadAndOneMoreFails()
    {
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, chunkSize);
        QFETCH(bool, read);
        // "data:" and the value make the line.
        const QByteArray body =
            "event: e\ndata:" + QByteArray(length - 5, 'x') + "\r\n\r\nevent: f\ndata: after\n\n";
        SseReader reader;
        QList<SseEvent> events;
        for (qsizetype at = 0; at < body.size(); at += chunkSize) {
            events +=
                reader.feed(QByteArrayView(body).sliced(at, qMin(chunkSize, body.size() - at)));
        }
        QCOMPARE(reader.error().has_value(), !read);
        QCOMPARE(events.size(), read ? 2 : 0);
        if (read) {
            QCOMPARE(events.first().data.size(), length - 5);
            QCOMPARE(events.last(), (SseEvent{"f", "after"}));
        }
    }

    void anEventWhoseDataPassesTheCapFails()
    {
        SseReader reader;
        const QByteArray line = "data: " + QByteArray(1024 * 1024 - 1, 'd') + '\n';
        QCOMPARE(reader.feed("event: e\n"), QList<SseEvent>{});
        int lines = 0;
        while (!reader.error() && lines < 64) {
            QCOMPARE(reader.feed(line), QList<SseEvent>{});
            ++lines;
        }
        QVERIFY(reader.error().has_value());
        QCOMPARE(lines, int(kCap / (1024 * 1024)) + 1);
        QCOMPARE(reader.feed("\n"), QList<SseEvent>{});
    }
};

KELD_TEST(TestSseReaderLimits);
#include "tst_sse_reader_limits.moc"
