#include "support/test_registry.h"

#include "models/json_object.h"
#include "models/message.h"
#include "state/chat/chat_reasoning_tracker.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

Message reply()
{
    return Message({.id = QStringLiteral("temp-ai-1"),
                    .direction = MessageDirection::Inbound,
                    .metadata = JsonObject(Json{{"role", "assistant"}}),
                    .status = Status::Pending});
}

Json segmentsOf(const Message& message)
{
    return message.metadata()->json().at("thinkingSegments");
}

// Round index and reasoning of every segment, "0:A B|1:T".
const std::string kUrl = "https:"
                         "//www.example.com/a";

QString rounds(const Message& message)
{
    QStringList out;
    for (const auto& segment : segmentsOf(message)) {
        out.append(QString::number(segment.at("roundIndex").get<qint64>()) + QLatin1Char(':') +
                   QString::fromStdString(segment.at("reasoning").get<std::string>()));
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestChatReasoningTracker final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void join_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<bool>("directConcat");
        QTest::addColumn<bool>("forceBreak");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a blank between words that would touch") << "A"
                                                                << "B" << false << false << "A B";
        QTest::newRow("white space already at the joint") << "A "
                                                          << "B" << false << false << "A B";
        QTest::newRow("direct concatenation of reasoning tokens") << "A"
                                                                  << "B" << true << false << "AB";
        QTest::newRow("paragraph break trims both sides") << "A  "
                                                          << "  B" << false << true << "A\n\nB";
        QTest::newRow("empty previous takes the chunk as it is") << ""
                                                                 << " B" << false << true << " B";
    }

    void join()
    {
        QFETCH(QString, previous);
        QFETCH(QString, chunk);
        QFETCH(bool, directConcat);
        QFETCH(bool, forceBreak);
        QFETCH(QString, expected);
        QCOMPARE(
            ChatReasoningTracker::joinReasoningChunk(previous, chunk, directConcat, forceBreak),
            expected);
    }

    // Two chunks, a step, a third chunk; the server numbers no rounds.
    void aStepOpensTheNextRoundForTheFollowingText()
    {
        ChatReasoningTracker tracker;
        const Json token = Json{{"metadata", {{"type", "llm_token"}}}};
        Message message = reply();
        const auto chunk = [&](const QString& text) {
            const bool step = tracker.consumeStepSinceLastReasoningChunk(message.id());
            const qint64 round = tracker.resolveRoundIndex(message.id(), token, true, step);
            message = tracker.appendReasoningChunk(message, text, round, step, false, false, {});
        };
        chunk(QStringLiteral("A"));
        chunk(QStringLiteral("B"));
        message = tracker.appendReasoningStep(message, QStringLiteral("Searching"),
                                              QStringLiteral("search"));
        const qint64 stepRound = tracker.resolveRoundIndex(message.id(), token);
        message = tracker.appendThinkingSegmentStep(
            message, stepRound, Json{{"type", "status"}, {"message", "Searching"}});
        chunk(QStringLiteral("T"));

        QCOMPARE(message.reasoning(), std::optional(QStringLiteral("A B\n\nT")));
        QCOMPARE(rounds(message), QStringLiteral("0:A B|1:T"));
        QCOMPARE(segmentsOf(message).at(0).at("steps").size(), std::size_t(1));
        QCOMPARE(message.metadata()->json().at("reasoningSteps").dump(),
                 std::string(R"([{"message":"Searching","icon":"search"}])"));
    }

    void serverRoundsPlaceTextAfterExistingSegments()
    {
        ChatReasoningTracker tracker;
        Message message = reply();
        const Json zero{{"metadata", {{"roundIndex", 0}}}};
        const Json two{{"metadata", {{"roundIndex", 2.2}}}};
        message = tracker.appendReasoningChunk(message, QStringLiteral("first"),
                                               tracker.resolveRoundIndex(message.id(), zero, true),
                                               false, false, false, {});
        message = tracker.appendReasoningChunk(message, QStringLiteral("later"),
                                               tracker.resolveRoundIndex(message.id(), two, true),
                                               false, false, false, {});
        QCOMPARE(rounds(message), QStringLiteral("0:first|2:later"));
    }

    void toolProgressMergesBySourceKey()
    {
        ChatReasoningTracker tracker;
        Message message = reply();
        message = tracker.appendThinkingSegmentStep(
            message, 0, Json{{"type", "tool_execution"}, {"toolCallId", "c1"}, {"message", "Web"}});
        const auto progress = [&](const Json& data) {
            auto changed = tracker.applyToolProgress(message, data, Json::object(), Json::object());
            QVERIFY(changed);
            message = *changed;
        };
        progress(Json{{"stage", "fetching"}, {"url", kUrl}, {"toolCallId", "c1"}});
        progress(Json{{"stage", "done"}, {"url", kUrl}, {"title", "A"}, {"toolCallId", "c1"}});
        progress(Json{{"stage", "fetching"}, {"source_domain", "news.org"}, {"tool", "web"}});

        const Json sources = message.metadata()->json().at("toolProgressSources");
        const Json first{{"key", kUrl},
                         {"label", "example.com"},
                         {"state", "done"},
                         {"url", kUrl},
                         {"title", "A"}};
        const Json second{{"key", "web:news.org"}, {"label", "news.org"}, {"state", "fetching"}};
        QCOMPARE(sources.dump(), Json::array({first, second}).dump());
        QCOMPARE(segmentsOf(message).at(0).at("steps").at(0).at("progressSources").size(),
                 std::size_t(1));
    }

    void toolProgressWithoutStageOrSourceIsIgnored_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("no stage") << R"({"url":"a.b"})";
        QTest::newRow("no url, domain or target") << R"({"stage":"x","url":""})";
    }

    void toolProgressWithoutStageOrSourceIsIgnored()
    {
        QFETCH(QString, data);
        ChatReasoningTracker tracker;
        QVERIFY(!tracker.applyToolProgress(reply(), Json::parse(data.toStdString()), Json::object(),
                                           Json::object()));
    }

    void toolResultMergesIntoItsStepOnly()
    {
        ChatReasoningTracker tracker;
        Message message = reply();
        message = tracker.appendThinkingSegmentStep(
            message, 0,
            Json{{"type", "tool_execution"}, {"toolCallId", "c1"}, {"status", "executing"}});
        QVERIFY(!tracker.mergeToolResult(message, 5, std::nullopt, QStringLiteral("ok"),
                                         QStringLiteral("other")));
        const auto merged = tracker.mergeToolResult(message, 1200, QStringLiteral("3 hits"),
                                                    QStringLiteral("ok"), QStringLiteral("c1"));
        QVERIFY(merged);
        QCOMPARE(
            segmentsOf(*merged).at(0).at("steps").at(0).dump(),
            std::string(
                R"({"type":"tool_execution","toolCallId":"c1","status":"ok","durationMs":1200,"resultDigest":"3 hits"})"));
    }
};

KELD_TEST(TestChatReasoningTracker);
#include "tst_chat_reasoning_tracker.moc"
