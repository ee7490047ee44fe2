#include "support/fixtures.h"
#include "support/test_registry.h"

#include "models/message.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

// A message with the given metadata object and further top-level keys.
Message messageWith(const QString& metadata, const QString& keys = {})
{
    return Message::fromJson(parsed(QStringLiteral(R"({"metadata":)") + metadata +
                                    (keys.isEmpty() ? QString() : QStringLiteral(",") + keys) +
                                    u'}'));
}

// "index|reasoning|step;step" per round, rounds joined by " / "; "-" for no reasoning.
QString describe(const QList<ThinkingRound>& rounds)
{
    QStringList parts;
    for (const ThinkingRound& round : rounds) {
        QStringList steps;
        for (const ThinkingStep& step : round.steps()) {
            steps.append(step.message() + u'(' + step.icon().value_or(QStringLiteral("-")) + u')');
        }
        parts.append(QString::number(round.index()) + u'|' +
                     round.reasoning().value_or(QStringLiteral("-")) + u'|' + steps.join(u';'));
    }
    return parts.join(QStringLiteral(" / "));
}

QString dumpAll(const QList<JsonObject>& objects)
{
    auto list = Json::array();
    for (const JsonObject& object : objects) {
        list.push_back(object.json());
    }
    return QString::fromStdString(list.dump());
}

} // namespace

class TestMessageMetadata final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSegmentsFixture()
    {
        const Message message = Message::fromJson(
            Fixtures::json(QStringLiteral("models/message_metadata/thinking_segments.json")));
        const QList<ThinkingRound> rounds = message.thinkingRounds();
        QCOMPARE(describe(rounds),
                 QStringLiteral("0|Look for news.|Searching the news(search);"
                                "Reading the first article(-) / "
                                "1|-|Checking the calendar(-) / 2|Write the reply. |"));

        const ThinkingStep& search = rounds.at(0).steps().at(0);
        QCOMPARE(search.toolName(), QStringLiteral("search_news_articles"));
        QCOMPARE(search.toolCallId(), QStringLiteral("call-1"));
        QCOMPARE(search.argsDigest(), QStringLiteral("q=budget"));
        QCOMPARE(search.resultDigest(), QStringLiteral("3 articles"));
        QCOMPARE(search.status(), QStringLiteral("done"));
        QCOMPARE(search.durationMs(), std::optional<qint64>(1235));
        QCOMPARE(search.progressSources().size(), qsizetype(1));
        // Entries of the wrong type read as absent instead of dropping the step.
        const ThinkingStep& reading = rounds.at(0).steps().at(1);
        QVERIFY(!reading.toolName());
        QVERIFY(!reading.durationMs());

        // Segment by segment in list order, only steps whose "message" is text.
        QCOMPARE(message.reasoningSteps().size(), qsizetype(3));
        QCOMPARE(message.reasoningSteps().at(2).json()["message"].get<std::string>(),
                 std::string("Checking the calendar"));
        QCOMPARE(message.thinkingDurationLabel(), QStringLiteral("Thought for 1m 5s"));
        QCOMPARE(message.reasoning(), QStringLiteral("Write the reply. \n\nLook for news."));
    }

    void thinkingRounds_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("rounds");
        QTest::newRow("segments without index numbered by position among objects")
            << R"({"thinkingSegments":[{"reasoning":"a"},1,{"reasoning":"b"},{}]})"
            << ""
            << "0|a| / 1|b| / 2|-|";
        QTest::newRow("fractional round index is rounded")
            << R"({"thinkingSegments":[{"roundIndex":1.5,"reasoning":"late"},)"
               R"({"roundIndex":0.4,"reasoning":"early"}]})"
            << ""
            << "0|early| / 2|late|";
        QTest::newRow("blank segment without steps still yields a round")
            << R"({"thinkingSegments":[{"reasoning":" "}]})"
            << ""
            << "0|-|";
        QTest::newRow("older steps with blank reasoning give one round")
            << R"({"reasoningSteps":[{"message":"one","icon":"task","status":"x"},)"
               R"({"message":2,"toolName":"t"},"skip"]})"
            << R"("reasoning":"  ")"
            << "0|-|one(task);(-)";
        QTest::newRow("reasoning alone gives one round") << "{}"
                                                         << R"("reasoning":"Because.")"
                                                         << "0|Because.|";
        QTest::newRow("neither steps nor reasoning give no rounds") << R"({"thinkingSegments":[]})"
                                                                    << R"("reasoning":" ")"
                                                                    << "";
        QTest::newRow("tool calls are the oldest steps")
            << R"({"toolCalls":[{"tool":"get_calendar_events"},{"tool":3},"x"]})"
            << ""
            << "0|-|Get calendar events(calendar);(settings)";
        QTest::newRow("segments without a step message fall back to the older steps")
            << R"({"thinkingSegments":[{"steps":[{"message":1}]}],)"
               R"("reasoningSteps":[{"message":"old"}]})"
            << ""
            << "0|-|";
        QTest::newRow("metadata that is not an object counts as none") << R"("text")"
                                                                       << ""
                                                                       << "";
    }

    void thinkingRounds()
    {
        QFETCH(QString, metadata);
        QFETCH(QString, keys);
        QFETCH(QString, rounds);
        QCOMPARE(describe(messageWith(metadata, keys).thinkingRounds()), rounds);
    }

    void reasoningSteps_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("steps");
        QTest::newRow("step whose message is a number is left out")
            << R"({"thinkingSegments":[{"steps":[{"message":1},{"message":"ok","x":1}]}]})"
            << R"([{"message":"ok","x":1}])";
        QTest::newRow("older flat steps keep their objects")
            << R"({"reasoningSteps":[{"message":"a"},"b",{"tool":"c"}]})"
            << R"([{"message":"a"},{"tool":"c"}])";
        QTest::newRow("tool call without a tool") << R"({"toolCalls":[{}]})"
                                                  << R"([{"message":"","icon":"settings"}])";
        QTest::newRow("nothing") << R"({"toolCalls":"x"})"
                                 << "[]";
    }

    void reasoningSteps()
    {
        QFETCH(QString, metadata);
        QFETCH(QString, steps);
        QCOMPARE(dumpAll(messageWith(metadata).reasoningSteps()), steps);
    }

    void toolNames_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("icon");
        QTest::newRow("words after the first stay as they are") << "search_news_articles"
                                                                << "Search news articles"
                                                                << "search";
        QTest::newRow("calendar") << "get_calendar_events"
                                  << "Get calendar events"
                                  << "calendar";
        QTest::newRow("status counts as analytics") << "fetch_status"
                                                    << "Fetch status"
                                                    << "analytics";
        QTest::newRow("the first rule wins") << "post_search"
                                             << "Post search"
                                             << "search";
        QTest::newRow("upper-case name is matched lower-cased") << "TWITTER_Lookup"
                                                                << "TWITTER Lookup"
                                                                << "social";
        QTest::newRow("leading underscore gives a leading blank") << "_draft"
                                                                  << " draft"
                                                                  << "settings";
        QTest::newRow("empty name") << ""
                                    << ""
                                    << "settings";
        QTest::newRow("broadcast") << "send_broadcast"
                                   << "Send broadcast"
                                   << "post";
    }

    void toolNames()
    {
        QFETCH(QString, tool);
        QFETCH(QString, display);
        QFETCH(QString, icon);
        QCOMPARE(Message::humanizeToolName(tool), display);
        QCOMPARE(Message::iconForTool(tool), icon);
    }

    void thinkingDuration_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<qint64>>("duration");
        QTest::addColumn<std::optional<QString>>("label");
        using D = std::optional<qint64>;
        using L = std::optional<QString>;
        QTest::newRow("just under a minute") << "59499" << D(59499) << L("Thought for 59s");
        QTest::newRow("half a second up rounds to a minute")
            << "59500" << D(59500) << L("Thought for 1m");
        QTest::newRow("minutes and seconds") << "125000" << D(125000) << L("Thought for 2m 5s");
        QTest::newRow("an hour stays in minutes")
            << "3600000" << D(3600000) << L("Thought for 60m");
        QTest::newRow("under half a second") << "400" << D(400) << L("Thought for 0s");
        QTest::newRow("fraction rounded") << "1234.6" << D(1235) << L("Thought for 1s");
        QTest::newRow("text is no duration") << R"("1200")" << D() << L();
        QTest::newRow("huge fraction is no duration") << "1e300" << D() << L();
    }

    void thinkingDuration()
    {
        QFETCH(QString, value);
        QFETCH(std::optional<qint64>, duration);
        QFETCH(std::optional<QString>, label);
        const Message message =
            messageWith(QStringLiteral(R"({"thinkingDuration":)") + value + u'}');
        QCOMPARE(message.thinkingDuration(), duration);
        QCOMPARE(message.thinkingDurationLabel(), label);
    }

    void listsOfTheMetadata()
    {
        const Message message = messageWith(QStringLiteral(
            R"({"suggestedPrompts":["Post it ","",3,"  ","Wait"],)"
            R"("toolProgressSources":[{"url":"u"},2],)"
            R"("artifacts":[{"artifactId":"a1"},"x",{"artifactId":5},{"id":"a2"}],)"
            R"("items":[{"id":"i1"},null],"mandateContext":{"rule":"weekly"},"header":"Approve"})"));
        QCOMPARE(message.suggestedPrompts(), (QStringList{"Post it ", "Wait"}));
        QCOMPARE(dumpAll(message.toolProgressSources()), QStringLiteral(R"([{"url":"u"}])"));
        // An artifact that does not read is skipped, never a failure.
        const QList<BoundArtifact> artifacts = message.artifacts();
        QCOMPARE(artifacts.size(), qsizetype(2));
        QCOMPARE(artifacts.at(1).artifactId(), QStringLiteral("a2"));
        QCOMPARE(dumpAll(message.multiItemHitlItems()), QStringLiteral(R"([{"id":"i1"}])"));
        QCOMPARE(QString::fromStdString(message.multiItemMandateContext()->json().dump()),
                 QStringLiteral(R"({"rule":"weekly"})"));
        QCOMPARE(message.multiItemHeader(), QStringLiteral("Approve"));

        const Message bare = messageWith(QStringLiteral(
            R"({"suggestedPrompts":"Post","mandateContext":[1],"header":5,"items":{}})"));
        QVERIFY(bare.suggestedPrompts().isEmpty());
        QVERIFY(!bare.multiItemMandateContext());
        QVERIFY(!bare.multiItemHeader());
        QVERIFY(bare.multiItemHitlItems().isEmpty());
    }

    void interruptFlags_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<bool>("pendingInterrupt");
        QTest::addColumn<bool>("multiItem");
        QTest::newRow("progress entry") << R"({"type":"progress"})" << true << false << false;
        QTest::newRow("progress by metadata type")
            << R"({"metadata":{"type":"progress"}})" << true << false << false;
        QTest::newRow("interrupt without status is pending")
            << R"({"type":"interrupt"})" << false << true << false;
        QTest::newRow("interrupt marked pending")
            << R"({"type":"interrupt","metadata":{"interruptStatus":"PENDING"}})" << false << true
            << false;
        QTest::newRow("resolved interrupt")
            << R"({"type":"interrupt","metadata":{"interruptStatus":"RESOLVED"}})" << false << false
            << false;
        QTest::newRow("expired interrupt")
            << R"({"type":"interrupt","metadata":{"interruptStatus":"EXPIRED"}})" << false << false
            << false;
        QTest::newRow("interrupt with items")
            << R"({"type":"interrupt","metadata":{"items":[{"id":"1"}]}})" << false << true << true;
        QTest::newRow("interrupt with an empty item list")
            << R"({"type":"interrupt","metadata":{"items":[]}})" << false << true << false;
        QTest::newRow("items outside an interrupt")
            << R"({"metadata":{"items":[{"id":"1"}]}})" << false << false << false;
    }

    void interruptFlags()
    {
        QFETCH(QString, input);
        QFETCH(bool, progress);
        QFETCH(bool, pendingInterrupt);
        QFETCH(bool, multiItem);
        const Message message = Message::fromJson(parsed(input));
        QCOMPARE(message.isProgress(), progress);
        QCOMPARE(message.isPendingInterrupt(), pendingInterrupt);
        QCOMPARE(message.isMultiItemInterrupt(), multiItem);
    }
};

KELD_TEST(TestMessageMetadata);
#include "tst_message_metadata.moc"
