#include "support/test_registry.h"

#include "utils/sse_reader.h"

#include <QTest>

namespace {

QList<SseEvent> readWhole(const QByteArray& body)
{
    SseReader reader;
    QList<SseEvent> events = reader.feed(body);
    reader.finish();
    return events;
}

QList<SseEvent> readSplitAt(const QByteArray& body, qsizetype cut)
{
    SseReader reader;
    QList<SseEvent> events = reader.feed(QByteArrayView(body).first(cut));
    events += reader.feed(QByteArrayView(body).sliced(cut));
    reader.finish();
    return events;
}

QString describe(const QList<SseEvent>& events)
{
    QStringList parts;
    for (const SseEvent& event : events) {
        parts.append(event.event + QLatin1Char('|') +
                     QString::fromLatin1(event.data.toUtf8().toHex()));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// A body cut at any byte reads as the same body whole, also where the cut falls inside or right
// after a broken UTF-8 sequence: no character next to the damage is lost (the decoder, resuming
// a sequence that the next chunk breaks, used to swallow that chunk's first byte).
class TestSseReaderSplits final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aCutAnywhereReadsAsTheWholeBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a lone two-byte lead before text") << QByteArray("event: m\ndata: ideas\xD8"
                                                                        "for the thread\n\n");
        QTest::newRow("a three-byte sequence broken by text")
            << QByteArray("event: m\ndata: price \xE2\x82"
                          "x euros\n\n");
        QTest::newRow("a four-byte sequence broken by a line end")
            << QByteArray("event: m\ndata: go \xF0\x9F\x9A\ndata: next\n\n");
        QTest::newRow("an overlong form and stray bytes")
            << QByteArray("event: m\ndata: a\xE0\x80z \xC0\xAF \xFF\xFE b\n\n");
        QTest::newRow("a surrogate encoded as UTF-8")
            << QByteArray("event: m\ndata: s\xED\xA0\x80t\n\n");
        QTest::newRow("valid text of every length, a byte order mark first") << QByteArray(
            "\xEF\xBB\xBF\nevent: caf\xC3\xA9\ndata: \xE2\x9C\x93 \xF0\x9F\x9A\x80 ok\n\n");
    }

    void aCutAnywhereReadsAsTheWholeBody()
    {
        QFETCH(QByteArray, body);
        const QList<SseEvent> whole = readWhole(body);
        QCOMPARE(whole.size(), 1);
        for (qsizetype cut = 0; cut <= body.size(); ++cut) {
            const QList<SseEvent> split = readSplitAt(body, cut);
            QVERIFY2(split == whole, qPrintable(QStringLiteral("cut at %1: %2, whole: %3")
                                                    .arg(cut)
                                                    .arg(describe(split), describe(whole))));
        }
    }
};

KELD_TEST(TestSseReaderSplits);

#include "tst_sse_reader_splits.moc"
