#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/answer_question_event_v1.h"
#include "models/cancel_broadcast_event_v1.h"
#include "models/cancel_prerequisite_event_v1.h"
#include "models/cancel_proposal_event_v1.h"
#include "models/chat_entity_changed_sse_event.h"
#include "models/chat_interrupt_resolution_kind.h"
#include "models/chat_payload_kind.h"
#include "models/confirm_prerequisite_event_v1.h"
#include "models/confirm_proposal_event_v1.h"
#include "models/refine_proposal_event_v1.h"
#include "models/release_broadcast_event_v1.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Through the base, as the chat engine sends them.
QString written(const ChatResumeEvent& event)
{
    return dumpOf(event.toJson());
}

QString eventText(const std::optional<ChatResumeEventKind>& kind)
{
    return kind ? wireString(*kind) : QStringLiteral("none");
}

// "absent", the number, or "error <key>".
QString ruleResult(const QString& rule, const Json& json)
{
    try {
        std::optional<qint64> value;
        if (rule == QLatin1String("truncated")) {
            value = JsonRead::truncatedNumber(json, "n");
        } else if (rule == QLatin1String("counted")) {
            value = JsonRead::countedNumber(json, "n");
        } else {
            value = JsonRead::roundedNumber(json, "n", -77);
        }
        return value ? QString::number(*value) : QStringLiteral("absent");
    } catch (const JsonReadError& e) {
        return QStringLiteral("error ") + e.key();
    }
}

} // namespace

class TestChatPayloadContract final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void payloadKindFromWire_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("goal v1") << std::optional<QString>(u"goal-proposal-v1"_s) << 0;
        QTest::newRow("widget v1") << std::optional<QString>(u"widget-proposal-v1"_s) << 3;
        QTest::newRow("question card") << std::optional<QString>(u"question-card-v1"_s) << 9;
        QTest::newRow("strategy draft v2 is its own kind")
            << std::optional<QString>(u"strategy-draft-v2"_s) << 13;
        QTest::newRow("document, the last kind")
            << std::optional<QString>(u"document-proposal-v1"_s) << 21;
        QTest::newRow("newer version of a known kind")
            << std::optional<QString>(u"goal-proposal-v2"_s) << -1;
        QTest::newRow("capitals") << std::optional<QString>(u"GOAL-PROPOSAL-V1"_s) << -1;
        QTest::newRow("one capital") << std::optional<QString>(u"Goal-proposal-v1"_s) << -1;
        QTest::newRow("trailing blank") << std::optional<QString>(u"goal-proposal-v1 "_s) << -1;
        QTest::newRow("leading blank") << std::optional<QString>(u" goal-proposal-v1"_s) << -1;
        QTest::newRow("without version") << std::optional<QString>(u"goal-proposal"_s) << -1;
        QTest::newRow("value name") << std::optional<QString>(u"goalProposalV1"_s) << -1;
        QTest::newRow("empty text") << std::optional<QString>(QString()) << -1;
        QTest::newRow("absent") << std::optional<QString>() << -1;
    }

    void payloadKindFromWire()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(int, index);
        const auto kind = chatPayloadKindFromWire(text);
        QCOMPARE(kind ? int(*kind) : -1, index);
    }

    void everyKindReadsBackFromItsWireString()
    {
        for (int i = 0; i <= int(ChatPayloadKind::documentProposalV1); ++i) {
            const auto kind = ChatPayloadKind(i);
            QCOMPARE(chatPayloadKindFromWire(wireString(kind)), std::optional(kind));
        }
        for (int i = 0; i <= int(ChatInterruptResolutionKind::blocked); ++i) {
            const auto kind = ChatInterruptResolutionKind(i);
            QCOMPARE(chatInterruptResolutionKindFromWire(wireString(kind)), std::optional(kind));
        }
    }

    void enumTextNamesTypeAndValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("payload kind")
            << enumText(ChatPayloadKind::goalProposalV1) << "ChatPayloadKind.goalProposalV1";
        QTest::newRow("payload kind with version 2")
            << enumText(ChatPayloadKind::strategyDraftV2) << "ChatPayloadKind.strategyDraftV2";
        QTest::newRow("resume event kind, not its wire string")
            << enumText(ChatResumeEventKind::cancelBroadcastV1)
            << "ChatResumeEventKind.cancelBroadcastV1";
        QTest::newRow("resolution kind") << enumText(ChatInterruptResolutionKind::superseded)
                                         << "ChatInterruptResolutionKind.superseded";
    }

    void enumTextNamesTypeAndValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void resumeEventKindWireStrings()
    {
        const QStringList expected{
            u"confirm-proposal-v1"_s,     u"cancel-proposal-v1"_s,     u"refine-proposal-v1"_s,
            u"confirm-prerequisite-v1"_s, u"cancel-prerequisite-v1"_s, u"answer-question-v1"_s,
            u"release-broadcast-v1"_s,    u"cancel-broadcast-v1"_s,
        };
        QStringList actual;
        for (int i = 0; i <= int(ChatResumeEventKind::cancelBroadcastV1); ++i) {
            actual << wireString(ChatResumeEventKind(i));
        }
        QCOMPARE(actual, expected);
    }

    void answeringEvents_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("confirmedBy");
        QTest::addColumn<QString>("declinedBy");
        QTest::newRow("goal") << "goal-proposal-v1"
                              << "confirm-proposal-v1"
                              << "cancel-proposal-v1";
        QTest::newRow("prerequisite") << "connection-prerequisite-v1"
                                      << "confirm-prerequisite-v1"
                                      << "cancel-prerequisite-v1";
        QTest::newRow("question card has no declining event") << "question-card-v1"
                                                              << "answer-question-v1"
                                                              << "none";
        QTest::newRow("strategy draft v1 is refined") << "strategy-draft-v1"
                                                      << "confirm-proposal-v1"
                                                      << "refine-proposal-v1";
        QTest::newRow("strategy draft v2 is refined") << "strategy-draft-v2"
                                                      << "confirm-proposal-v1"
                                                      << "refine-proposal-v1";
        QTest::newRow("broadcast batch") << "broadcast-batch-approval-v1"
                                         << "release-broadcast-v1"
                                         << "cancel-broadcast-v1";
        QTest::newRow("manuscript edit") << "manuscript-edit-proposal-v1"
                                         << "confirm-proposal-v1"
                                         << "cancel-proposal-v1";
    }

    void answeringEvents()
    {
        QFETCH(QString, kind);
        QFETCH(QString, confirmedBy);
        QFETCH(QString, declinedBy);
        const auto payloadKind = chatPayloadKindFromWire(kind);
        QVERIFY(payloadKind);
        QCOMPARE(wireString(confirmingEventKind(*payloadKind)), confirmedBy);
        QCOMPARE(eventText(decliningEventKind(*payloadKind)), declinedBy);
    }

    void resolutionKindFromWire_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("answered") << std::optional<QString>(u"answered"_s) << 0;
        QTest::newRow("refining") << std::optional<QString>(u"refining"_s) << 6;
        QTest::newRow("blocked") << std::optional<QString>(u"blocked"_s) << 9;
        QTest::newRow("capitalised") << std::optional<QString>(u"Answered"_s) << -1;
        QTest::newRow("unlisted") << std::optional<QString>(u"cancelled"_s) << -1;
        QTest::newRow("absent") << std::optional<QString>() << -1;
    }

    void resolutionKindFromWire()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(int, index);
        const auto kind = chatInterruptResolutionKindFromWire(text);
        QCOMPARE(kind ? int(*kind) : -1, index);
    }

    void resumeEventJson_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        const Json item = parsed(uR"({"name":"Weekly review","steps":[1,{"a":null}]})"_s);

        QTest::newRow("confirm without payload or dropped rows")
            << written(ConfirmProposalEventV1(u"p"_s))
            << R"({"kind":"confirm-proposal-v1","proposalId":"p"})";
        QTest::newRow("confirm with an empty edited payload keeps the list")
            << written(ConfirmProposalEventV1(u"p"_s, ConfirmProposalEventV1::Items{}))
            << R"({"kind":"confirm-proposal-v1","proposalId":"p","editedPayload":[]})";
        QTest::newRow("confirm with items and dropped rows")
            << written(ConfirmProposalEventV1(u"p"_s, {item, Json::object()}, {1}))
            << R"({"kind":"confirm-proposal-v1","proposalId":"p","editedPayload":)"
               R"([{"name":"Weekly review","steps":[1,{"a":null}]},{}],"droppedIndices":[1]})";
        QTest::newRow("dropped rows without edited payload")
            << written(ConfirmProposalEventV1(u"p"_s, QList<int>{0, 2}))
            << R"({"kind":"confirm-proposal-v1","proposalId":"p","droppedIndices":[0,2]})";
        QTest::newRow("cancel proposal") << written(CancelProposalEventV1(u"int-7"_s))
                                         << R"({"kind":"cancel-proposal-v1","proposalId":"int-7"})";
        QTest::newRow("refine")
            << written(RefineProposalEventV1(u"p"_s, u"Fewer routines"_s))
            << R"({"kind":"refine-proposal-v1","proposalId":"p","instructions":"Fewer routines"})";
        QTest::newRow("refine with empty instructions still writes them")
            << written(RefineProposalEventV1(u"p"_s, QString()))
            << R"({"kind":"refine-proposal-v1","proposalId":"p","instructions":""})";
        QTest::newRow("confirm prerequisite without payload")
            << written(ConfirmPrerequisiteEventV1(u"p"_s))
            << R"({"kind":"confirm-prerequisite-v1","proposalId":"p"})";
        QTest::newRow("confirm prerequisite with the completed object")
            << written(ConfirmPrerequisiteEventV1(u"p"_s, parsed(uR"({"handle":"@nw"})"_s)))
            << R"({"kind":"confirm-prerequisite-v1","proposalId":"p","editedPayload":)"
               R"({"handle":"@nw"}})";
        QTest::newRow("confirm prerequisite with null is without payload")
            << written(ConfirmPrerequisiteEventV1(u"p"_s, Json()))
            << R"({"kind":"confirm-prerequisite-v1","proposalId":"p"})";
        QTest::newRow("cancel prerequisite")
            << written(CancelPrerequisiteEventV1(u"p"_s))
            << R"({"kind":"cancel-prerequisite-v1","proposalId":"p"})";
        QTest::newRow("empty answer gives an empty response")
            << written(AnswerQuestionEventV1(u"p"_s))
            << R"({"kind":"answer-question-v1","proposalId":"p","response":{}})";
        QTest::newRow("empty free text is written")
            << written(AnswerQuestionEventV1(u"p"_s, {.freeText = QString()}))
            << R"({"kind":"answer-question-v1","proposalId":"p","response":{"freeText":""}})";
        QTest::newRow("full answer in key order")
            << written(AnswerQuestionEventV1(
                   u"p"_s,
                   {.selectedValues = {u"a"_s, u"b"_s}, .freeText = u"x"_s, .confirmed = false}))
            << R"({"kind":"answer-question-v1","proposalId":"p","response":)"
               R"({"selectedValues":["a","b"],"freeText":"x","confirmed":false}})";
        QTest::newRow("confirmation only")
            << written(AnswerQuestionEventV1(u"p"_s, {.confirmed = true}))
            << R"({"kind":"answer-question-v1","proposalId":"p","response":{"confirmed":true}})";
        QTest::newRow("release always names the remainder")
            << written(ReleaseBroadcastEventV1(u"p"_s, u"saga-1"_s))
            << R"({"kind":"release-broadcast-v1","proposalId":"p","sagaId":"saga-1",)"
               R"("scope":"remainder"})";
        QTest::newRow("release without saga id sends the empty text")
            << written(ReleaseBroadcastEventV1(u"p"_s, QString()))
            << R"({"kind":"release-broadcast-v1","proposalId":"p","sagaId":"",)"
               R"("scope":"remainder"})";
        QTest::newRow("cancel broadcast")
            << written(CancelBroadcastEventV1(u"p"_s, u"saga-1"_s))
            << R"({"kind":"cancel-broadcast-v1","proposalId":"p","sagaId":"saga-1"})";
        QTest::newRow("id with quote and non-ASCII text")
            << written(CancelProposalEventV1(u"a\"ü"_s))
            << QString::fromUtf8(R"({"kind":"cancel-proposal-v1","proposalId":)"
                                 "\"a\\\"ü\"}");
    }

    void resumeEventJson()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    void entityChangedEvent_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("ids");
        const QString none = u"<none>"_s;
        QTest::newRow("text ids kept in order, others left out")
            << R"({"type":"entity_changed","entityKind":"goal","entityIds":[7,"g-1",null,"g-2"]})"
            << "goal" << QStringList{u"g-1"_s, u"g-2"_s};
        QTest::newRow("empty list") << R"({"entityKind":"subject","entityIds":[]})"
                                    << "subject" << QStringList();
        QTest::newRow("single text instead of a list")
            << R"({"entityKind":"goal","entityIds":"g-1"})" << none << QStringList();
        QTest::newRow("ids absent") << R"({"entityKind":"goal"})" << none << QStringList();
        QTest::newRow("kind absent") << R"({"entityIds":["g-1"]})" << none << QStringList();
        QTest::newRow("kind null")
            << R"({"entityKind":null,"entityIds":["g-1"]})" << none << QStringList();
        QTest::newRow("not an object") << R"(["goal"])" << none << QStringList();
    }

    void entityChangedEvent()
    {
        QFETCH(QString, input);
        QFETCH(QString, kind);
        QFETCH(QStringList, ids);
        const auto event = ChatEntityChangedSseEvent::fromJson(parsed(input));
        QCOMPARE(event ? event->entityKind() : u"<none>"_s, kind);
        QCOMPARE(event ? event->entityIds() : QStringList(), ids);
    }

    void entityChangedEventRejectsNonTextKind()
    {
        const auto json = parsed(uR"({"entityKind":5,"entityIds":["g-1"]})"_s);
        QCOMPARE(errorKeyOf([&] { return ChatEntityChangedSseEvent::fromJson(json); }),
                 u"entityKind"_s);
    }

    void numberRules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("truncated drops the fraction") << "truncated"
                                                      << "2.9"
                                                      << "2";
        QTest::newRow("truncated goes toward zero") << "truncated"
                                                    << "-1.5"
                                                    << "-1";
        QTest::newRow("truncated whole number") << "truncated"
                                                << "12"
                                                << "12";
        QTest::newRow("truncated absent") << "truncated"
                                          << "null"
                                          << "absent";
        QTest::newRow("truncated text fails") << "truncated"
                                              << R"("3")"
                                              << "error n";
        QTest::newRow("truncated flag fails") << "truncated"
                                              << "true"
                                              << "error n";
        QTest::newRow("truncated huge fraction fails") << "truncated"
                                                       << "1e300"
                                                       << "error n";
        QTest::newRow("truncated beyond qint64 fails") << "truncated"
                                                       << "18446744073709551615"
                                                       << "error n";
        QTest::newRow("truncated lowest qint64") << "truncated"
                                                 << "-9223372036854775808"
                                                 << "-9223372036854775808";
        QTest::newRow("rounded half away from zero") << "rounded"
                                                     << "14.5"
                                                     << "15";
        QTest::newRow("rounded negative half") << "rounded"
                                               << "-14.5"
                                               << "-15";
        QTest::newRow("rounded down") << "rounded"
                                      << "14.4"
                                      << "14";
        QTest::newRow("rounded text gives the fallback") << "rounded"
                                                         << R"("30")"
                                                         << "-77";
        QTest::newRow("rounded list gives the fallback") << "rounded"
                                                         << "[1]"
                                                         << "-77";
        QTest::newRow("rounded huge gives the fallback") << "rounded"
                                                         << "-1e300"
                                                         << "-77";
        QTest::newRow("counted rounds") << "counted"
                                        << "199.5"
                                        << "200";
        QTest::newRow("counted text fails") << "counted"
                                            << R"("200")"
                                            << "error n";
        QTest::newRow("counted absent") << "counted"
                                        << "null"
                                        << "absent";
        QTest::newRow("counted huge fails") << "counted"
                                            << "9.3e18"
                                            << "error n";
    }

    void numberRules()
    {
        QFETCH(QString, rule);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(ruleResult(rule, parsed(u"{\"n\":"_s + input + u"}"_s)), expected);
    }

    void textElementsAndObjectLists()
    {
        const auto json = parsed(uR"({"l":["a",1,null,"b",{"x":"y"},["c"]],"t":"a",
                                      "o":[{"v":"1"},3,{"v":2}]})"_s);
        QCOMPARE(JsonRead::textElements(json, "l"), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(JsonRead::textElements(json, "t"), QStringList());
        QCOMPARE(JsonRead::textElements(json, "missing"), QStringList());

        QStringList seen;
        const auto readAll = [&] {
            JsonRead::forEachObject(json, "o", [&](const Json& element) {
                seen << JsonRead::requiredText(element, "v");
            });
            return 0;
        };
        // The failing element is named by its index in the list, the skipped number counted.
        QCOMPARE(errorKeyOf(readAll), u"o[2].v"_s);
        QCOMPARE(seen, QStringList{u"1"_s});
    }

    void nestingDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("kept");
        QTest::newRow("scalar") << 0 << true;
        QTest::newRow("at the limit") << JsonRead::kMaxDepth << true;
        QTest::newRow("one beyond the limit") << JsonRead::kMaxDepth + 1 << false;
        QTest::newRow("hostile depth") << 200000 << false;
    }

    void nestingDepth()
    {
        QFETCH(int, depth);
        QFETCH(bool, kept);
        // Parsing is iterative; the value is built from text so that no copy recurses.
        const QString text = QString(depth, u'[') + u"1"_s + QString(depth, u']');
        const Json json = parsed(text);
        QCOMPARE(JsonRead::nestsWithin(json), kept);
        QCOMPARE(JsonRead::boundedTextForm(json).has_value(), kept);
    }
};

KELD_TEST(TestChatPayloadContract);
#include "tst_chat_payload_contract.moc"
