#include "support/test_registry.h"

#include "services/streams/chat_stream_framer.h"

#include <QStringDecoder>
#include <QStringList>
#include <QTest>

using Kind = ChatStreamFramer::Item::Kind;

namespace {

constexpr qsizetype kCap = ChatStreamFramer::kMaxLineLength;

// One text per item: the compact JSON of an event, "malformed: <line>", "done" or "overflow".
QStringList describeItems(const QList<ChatStreamFramer::Item>& items)
{
    QStringList out;
    for (const auto& item : items) {
        switch (item.kind) {
        case Kind::event:
            out.append(QString::fromStdString(item.event.dump()));
            break;
        case Kind::malformed:
            out.append(QStringLiteral("malformed: ") + item.line);
            break;
        case Kind::done:
            out.append(QStringLiteral("done"));
            break;
        case Kind::overflow:
            out.append(QStringLiteral("overflow"));
            break;
        }
    }
    return out;
}

// The reply's bytes decoded as the reply stream decodes them, cut at `cuts`, and framed.
QStringList frameBytes(const QByteArray& body, const QList<qsizetype>& cuts)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    ChatStreamFramer framer;
    QStringList seen;
    qsizetype from = 0;
    QList<qsizetype> ends = cuts;
    ends.append(body.size());
    for (const qsizetype end : ends) {
        const QString text = decoder.decode(QByteArrayView(body).sliced(from, end - from));
        from = end;
        if (!text.isEmpty()) {
            seen += describeItems(framer.feed(text));
        }
    }
    return seen;
}

QString eventLine(qsizetype length)
{
    // {"t":"xxx…"} of exactly `length` characters.
    return QStringLiteral("{\"t\":\"") + QString(length - 8, QLatin1Char('x')) +
           QStringLiteral("\"}");
}

} // namespace

// The chat reply framer's cap on one line, and its cost: a line is searched for its end only in
// the text that arrived with the last chunk, and a line past the cap fails the reply instead of
// growing without end.
class TestChatStreamFramerLimits final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aNewlineFreeStreamEndsAtTheCap_data()
    {
        QTest::addColumn<qsizetype>("chunkSize");
        QTest::newRow("network-sized chunks") << qsizetype(16 * 1024);
        QTest::newRow("chunks that do not divide the cap") << qsizetype(99991);
        QTest::newRow("one chunk past the cap") << kCap + 1;
    }

    void aNewlineFreeStreamEndsAtTheCap()
    {
        QFETCH(qsizetype, chunkSize);
        ChatStreamFramer framer;
        QVERIFY(framer.feed(QStringLiteral("data: {\"k\":1}\n")).size() == 1);
        const QString chunk(chunkSize, QLatin1Char('a'));
        qsizetype fed = 0;
        QList<ChatStreamFramer::Item> items;
        while (items.isEmpty()) {
            items = framer.feed(chunk);
            fed += chunkSize;
            // Held text never passes the cap, and nothing is answered until it would.
            QVERIFY(framer.pending().size() <= kCap);
            QVERIFY2(fed <= kCap + chunkSize, qPrintable(QString::number(fed)));
        }
        QCOMPARE(describeItems(items), QStringList{QStringLiteral("overflow")});
        QVERIFY(fed > kCap);
        QVERIFY(!items.first().error.isEmpty());
        QCOMPARE(framer.pending(), QString());
        // The rest of the reply is not read any more, line ends and all.
        QCOMPARE(framer.feed(QStringLiteral("\ndata: {\"k\":2}\n")).size(), 0);
        QCOMPARE(framer.pending(), QString());
        framer.reset();
        QCOMPARE(describeItems(framer.feed(QStringLiteral("data: {\"k\":3}\n"))),
                 QStringList{QStringLiteral("{\"k\":3}")});
    }

    void aLineAtTheCapIsReadAndOneMoreFails_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<qsizetype>("chunkSize");
        QTest::addColumn<QStringList>("expected");
        // The line is compact JSON already: its event prints as the line.
        const QStringList read{QStringLiteral("{\"k\":1}"), eventLine(kCap),
                               QStringLiteral("{\"k\":2}")};
        const QStringList failed{QStringLiteral("{\"k\":1}"), QStringLiteral("overflow")};
        QTest::newRow("at the cap, whole") << kCap << kCap + 32 << read;
        QTest::newRow("at the cap, in pieces") << kCap << qsizetype(65537) << read;
        QTest::newRow("one past the cap, whole") << kCap + 1 << kCap + 32 << failed;
        QTest::newRow("one past the cap, in pieces") << kCap + 1 << qsizetype(65537) << failed;
    }

    void aLineAtTheCapIsReadAndOneMoreFails()
    {
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, chunkSize);
        QFETCH(QStringList, expected);
        // The line is the whole JSON value: the cap counts the line without its "\n".
        const QString body =
            QStringLiteral("{\"k\":1}\n") + eventLine(length) + QStringLiteral("\n{\"k\":2}\n");
        ChatStreamFramer framer;
        QStringList seen;
        for (qsizetype at = 0; at < body.size(); at += chunkSize) {
            seen += describeItems(framer.feed(body.mid(at, chunkSize)));
        }
        QCOMPARE(seen.size(), expected.size());
        QVERIFY(seen == expected);
    }

    void eventsBeforeAnOverlongLineArriveFirst()
    {
        ChatStreamFramer framer;
        const QString chunk = QStringLiteral("data: {\"k\":1}\n") +
                              QString(kCap + 1, QLatin1Char('z')) +
                              QStringLiteral("\ndata: {\"k\":2}\n");
        QCOMPARE(describeItems(framer.feed(chunk)),
                 (QStringList{QStringLiteral("{\"k\":1}"), QStringLiteral("overflow")}));
    }

    void aCutAnywhereFramesAsTheWholeReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("multi-byte text in events")
            << QByteArray("data: {\"t\":\"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x9A\x80\"}\n"
                          "event: message\r\ndata: {\"t\":\"\xE6\x97\xA5\"}\r\n\r\ndata: [DONE]\n");
        QTest::newRow("a line end right after a four-byte sequence")
            << QByteArray("message{\"t\":\"\xF0\x9F\x93\x88\"}\n{\"u\":\"\xC3\xBC\"}\n");
        QTest::newRow("a malformed line between events")
            << QByteArray("data: {\"a\":1}\ndata: {\xC3\xA9\ndata: {\"b\":\"\xC3\xA9\"}\n");
    }

    void aCutAnywhereFramesAsTheWholeReply()
    {
        QFETCH(QByteArray, body);
        const QStringList whole = frameBytes(body, {});
        QVERIFY(!whole.isEmpty());
        for (qsizetype cut = 1; cut < body.size(); ++cut) {
            QCOMPARE(frameBytes(body, {cut}), whole);
            for (qsizetype second = cut + 1; second < body.size(); second += 3) {
                QCOMPARE(frameBytes(body, {cut, second}), whole);
            }
        }
        QList<qsizetype> everyByte;
        for (qsizetype i = 1; i < body.size(); ++i) {
            everyByte.append(i);
        }
        QCOMPARE(frameBytes(body, everyByte), whole);
    }
};

KELD_TEST(TestChatStreamFramerLimits);
#include "tst_chat_stream_framer_limits.moc"
