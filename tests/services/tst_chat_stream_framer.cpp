#include "support/test_registry.h"

#include "services/streams/chat_stream_framer.h"

#include <QStringList>
#include <QTest>

namespace {

// One text per item: the compact JSON of an event, "malformed: <line>" or "done".
QStringList describe(const QList<ChatStreamFramer::Item>& items)
{
    QStringList out;
    for (const auto& item : items) {
        switch (item.kind) {
        case ChatStreamFramer::Item::Kind::event:
            out.append(QString::fromStdString(item.event.dump()));
            break;
        case ChatStreamFramer::Item::Kind::malformed:
            out.append(QStringLiteral("malformed: ") + item.line);
            break;
        case ChatStreamFramer::Item::Kind::done:
            out.append(QStringLiteral("done"));
            break;
        }
    }
    return out;
}

} // namespace

class TestChatStreamFramer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void feed_data()
    {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("line split inside its JSON is dispatched once, when complete")
            << QStringList{QStringLiteral("data: {\"a\":"), QStringLiteral("1}\n")}
            << QStringList{QStringLiteral("{\"a\":1}")};
        QTest::newRow("only the data and message-prefixed lines of four are decoded")
            << QStringList{QStringLiteral("event: x\nmessage\ndata: {\"k\":1}\nmessage{\"k\":2}\n")}
            << QStringList{QStringLiteral("{\"k\":1}"), QStringLiteral("{\"k\":2}")};
        QTest::newRow("done ends the reply and drops the rest of its chunk")
            << QStringList{QStringLiteral("data: {\"k\":1}\ndata: [DONE]\ndata: {\"k\":2}\n")}
            << QStringList{QStringLiteral("{\"k\":1}"), QStringLiteral("done")};
        QTest::newRow("a bare done line ends the reply")
            << QStringList{QStringLiteral("[DONE]\ndata: {\"k\":2}\n")}
            << QStringList{QStringLiteral("done")};
        QTest::newRow("done inside a line or a reply's text does not end the reply")
            << QStringList{QStringLiteral("junk [DONE] junk\ndata: {\"text\":\"say [DONE]\"}\n"
                                          "data: [DONE] later\n")}
            << QStringList{QStringLiteral("{\"text\":\"say [DONE]\"}")};
        QTest::newRow("carriage returns and blank lines are skipped")
            << QStringList{QStringLiteral("\r\n  \r\ndata: {\"k\":1}\r\n")}
            << QStringList{QStringLiteral("{\"k\":1}")};
        QTest::newRow("a line that is no JSON object is reported and skipped")
            << QStringList{QStringLiteral("data: {oops\ndata: {\"k\":1}\n")}
            << QStringList{QStringLiteral("malformed: {oops"), QStringLiteral("{\"k\":1}")};
        QTest::newRow("other lines are skipped without a report")
            << QStringList{QStringLiteral("id: 7\nretry: 10\n: comment\n[1,2]\n")} << QStringList{};
        QTest::newRow("an unfinished last line waits")
            << QStringList{QStringLiteral("data: {\"k\":1}")} << QStringList{};
    }

    void feed()
    {
        QFETCH(QStringList, chunks);
        QFETCH(QStringList, expected);
        ChatStreamFramer framer;
        QStringList seen;
        for (const auto& chunk : chunks) {
            seen += describe(framer.feed(chunk));
        }
        QCOMPARE(seen, expected);
    }

    void resetForgetsTheUnfinishedLine()
    {
        ChatStreamFramer framer;
        QVERIFY(framer.feed(QStringLiteral("data: {\"a\":")).isEmpty());
        framer.reset();
        QCOMPARE(describe(framer.feed(QStringLiteral("{\"b\":2}\n"))),
                 QStringList{QStringLiteral("{\"b\":2}")});
    }

    void hostileNestingIsMalformedNotACrash()
    {
        ChatStreamFramer framer;
        QString line = QStringLiteral("{\"a\":");
        for (int i = 0; i < 400; ++i) {
            line += QStringLiteral("{\"a\":");
        }
        line += QStringLiteral("1");
        line += QString(401, QLatin1Char('}'));
        const auto items = framer.feed(line + QLatin1Char('\n'));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().kind, ChatStreamFramer::Item::Kind::malformed);
    }
};

KELD_TEST(TestChatStreamFramer);
#include "tst_chat_stream_framer.moc"
