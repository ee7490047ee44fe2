#include "support/test_registry.h"

#include "utils/sse_reader.h"

#include <QTest>

using Events = QList<SseEvent>;

Q_DECLARE_METATYPE(SseEvent)

namespace QTest {
template <> char* toString(const SseEvent& e)
{
    return qstrdup(QStringLiteral("SseEvent(%1, %2)").arg(e.event, e.data).toUtf8().constData());
}
} // namespace QTest

namespace {

// Feeds `body` cut at the given ascending positions, then ends it.
Events readInChunks(const QByteArray& body, const QList<qsizetype>& cuts)
{
    SseReader reader;
    Events events;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        events += reader.feed(QByteArrayView(body).sliced(from, cut - from));
        from = cut;
    }
    events += reader.feed(QByteArrayView(body).sliced(from));
    reader.finish();
    return events;
}

} // namespace

class TestSseReader final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Events>("expected");

        QTest::newRow("named event with JSON data")
            << QByteArray("event: module-update\ndata: {\"moduleId\":\"tasks\"}\n\n")
            << Events{{"module-update", R"({"moduleId":"tasks"})"}};
        QTest::newRow("two data lines join with a line feed")
            << QByteArray("event: e\ndata: a\ndata: b\n\n") << Events{{"e", "a\nb"}};
        QTest::newRow("empty data line adds an empty line")
            << QByteArray("event: e\ndata: a\ndata:\ndata: b\n\n") << Events{{"e", "a\n\nb"}};
        QTest::newRow("data-only event is dropped and state cleared")
            << QByteArray("data: lost\n\nevent: e\ndata: kept\n\n") << Events{{"e", "kept"}};
        QTest::newRow("empty event name") << QByteArray("event:\ndata: d\n\n") << Events{{"", "d"}};
        QTest::newRow("event without data gives nothing and clears the name")
            << QByteArray("event: e\n\ndata: d\n\n") << Events{};
        QTest::newRow("empty data value still counts as data")
            << QByteArray("event: e\ndata:\n\n") << Events{{"e", ""}};
        QTest::newRow("CRLF line ends")
            << QByteArray("event: e\r\ndata: d\r\n\r\nevent: f\r\ndata: g\r\n\r\n")
            << Events{{"e", "d"}, {"f", "g"}};
        QTest::newRow("lone CR line ends")
            << QByteArray("event: e\rdata: d\r\revent: f\rdata: g\r\r")
            << Events{{"e", "d"}, {"f", "g"}};
        QTest::newRow("body ends after a data line")
            << QByteArray("event: e\ndata: a\n\nevent: f\ndata: b\n") << Events{{"e", "a"}};
        QTest::newRow("body ends inside a data line")
            << QByteArray("event: e\ndata: a\n\nevent: f\ndata: b") << Events{{"e", "a"}};
        QTest::newRow("invalid UTF-8 becomes U+FFFD and later events arrive")
            << QByteArray("event: e\ndata: a\xff"
                          "b\n\nevent: f\ndata: c\n\n")
            << Events{{"e", QStringLiteral("a\uFFFDb")}, {"f", "c"}};
        QTest::newRow("multi-byte characters")
            << QByteArray("event: caf\xc3\xa9\ndata: \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\x88\n\n")
            << Events{{QStringLiteral("caf\u00e9"), QStringLiteral("\u65e5\u672c \U0001F4C8")}};
        QTest::newRow("capitalised field and indented data line are ignored")
            << QByteArray("Event: x\ndata: d\n\nevent: e\n data: x\ndata: y\n\n")
            << Events{{"e", "y"}};
        QTest::newRow("comments, id and retry are ignored")
            << QByteArray(": keep-alive\nevent: e\nid: 7\nretry: 100\ndata: d\n\n")
            << Events{{"e", "d"}};
        QTest::newRow("second event line replaces the name")
            << QByteArray("event: a\nevent: b\ndata: d\n\n") << Events{{"b", "d"}};
        QTest::newRow("values trimmed at both ends")
            << QByteArray("event: \t x \ndata:   y\t \n\n") << Events{{"x", "y"}};
    }

    // Each body read whole, byte by byte and cut once at every position.
    void decodesBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(Events, expected);

        QCOMPARE(readInChunks(body, {}), expected);

        QList<qsizetype> everyByte;
        for (qsizetype i = 1; i < body.size(); ++i) {
            everyByte.append(i);
        }
        QCOMPARE(readInChunks(body, everyByte), expected);

        for (qsizetype cut = 0; cut <= body.size(); ++cut) {
            const Events events = readInChunks(body, {cut});
            QVERIFY2(events == expected, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        }
    }

    void eventArrivesWithItsEmptyLine()
    {
        SseReader reader;
        QCOMPARE(reader.feed("event: e\ndata: d\n"), Events{});
        QCOMPARE(reader.feed("\n"), (Events{{"e", "d"}}));
        // A trailing "\r" ends its line at once; the "\n" after it is the same line end.
        QCOMPARE(reader.feed("event: f\rdata: g\r\r"), (Events{{"f", "g"}}));
        QCOMPARE(reader.feed("\nevent: h\r"), Events{});
        QCOMPARE(reader.feed("\ndata: i\r\n\r\n"), (Events{{"h", "i"}}));
    }

    void finishDropsThePendingEvent()
    {
        SseReader reader;
        QCOMPARE(reader.feed("event: e\ndata: d\n"), Events{});
        reader.finish();
        QCOMPARE(reader.feed("\n"), Events{});
        QCOMPARE(reader.feed("event: f\ndata: g\n\n"), (Events{{"f", "g"}}));
    }
};

KELD_TEST(TestSseReader);
#include "tst_sse_reader.moc"
