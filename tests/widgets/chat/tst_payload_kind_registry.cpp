#include "support/test_registry.h"

#include "models/chat_payload_kind.h"
#include "models/interrupt_payload.h"
#include "models/message.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_registry.h"

#include <QTest>
#include <QWidget>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

Message messageOf(const Json& json)
{
    return Message::fromJson(json);
}

Json interruptJson(const char* id, std::optional<const char*> interruptId, Json payload)
{
    Json metadata{{"type", "interrupt"}, {"payloadKind", "goal-proposal-v1"}};
    if (interruptId) {
        metadata["interruptId"] = *interruptId;
    }
    metadata["payload"] = std::move(payload);
    Json json{{"id", id},
              {"conversationId", "c-1"},
              {"content", "Please decide"},
              {"direction", "INBOUND"},
              {"messageType", "interrupt"},
              {"metadata", std::move(metadata)},
              {"createdAt", "2024-01-01T00:00:00Z"}};
    if (interruptId) {
        json["interruptId"] = *interruptId;
    }
    return json;
}

QString dump(const std::shared_ptr<const ChatResumeEvent>& event)
{
    return event ? QString::fromStdString(event->toJson().dump()) : QStringLiteral("<none>");
}

} // namespace

class TestPayloadKindRegistry final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registeringTwiceKeepsTheNineteenInOrder();
    void cancelComposers_data();
    void cancelComposers();
    void registeredAnswers_data();
    void registeredAnswers();
    void reRegisteringReplacesInPlace();
    void payloadItemsReadsListOrOneMap_data();
    void payloadItemsReadsListOrOneMap();
    void broadcastBatchReading_data();
    void broadcastBatchReading();
};

void TestPayloadKindRegistry::registeringTwiceKeepsTheNineteenInOrder()
{
    registerDefaultPayloadKinds();
    registerDefaultPayloadKinds();
    const QList<ChatPayloadKind>& kinds = PayloadKindRegistry::instance().kinds();
    QStringList wires;
    for (const ChatPayloadKind kind : kinds) {
        wires.append(wireString(kind));
    }
    const QStringList expected{"goal-proposal-v1",
                               "mandate-proposal-v1",
                               "subject-create-prerequisite-v1",
                               "source-adapter-prerequisite-v1",
                               "input-stream-proposal-v1",
                               "widget-proposal-v1",
                               "subject-proposal-v1",
                               "playbook-proposal-v1",
                               "connection-prerequisite-v1",
                               "routine-proposal-v1",
                               "sequence-proposal-v1",
                               "project-proposal-v1",
                               "story-project-proposal-v1",
                               "manuscript-edit-proposal-v1",
                               "presentation-edit-proposal-v1",
                               "presentation-proposal-v1",
                               "document-proposal-v1",
                               "video-proposal-v1",
                               "broadcast-batch-approval-v1"};
    QCOMPARE(wires, expected);
    for (const char* own : {"question-card-v1", "strategy-draft-v1", "strategy-draft-v2"}) {
        const std::optional<ChatPayloadKind> kind =
            chatPayloadKindFromWire(QString::fromLatin1(own));
        QVERIFY(kind);
        QVERIFY2(!PayloadKindRegistry::instance().contains(*kind), own);
    }
    for (const ChatPayloadKind kind : kinds) {
        const PayloadKindEntry* entry = PayloadKindRegistry::instance().entry(kind);
        QVERIFY(entry && entry->render && entry->confirmEvent && entry->cancelEvent);
    }
}

void TestPayloadKindRegistry::cancelComposers_data()
{
    QTest::addColumn<bool>("prerequisite");
    QTest::addColumn<bool>("withInterruptId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default cancel carries the interrupt id")
        << false << true << R"({"kind":"cancel-proposal-v1","proposalId":"int-1"})";
    QTest::newRow("without interrupt id the message id stands in")
        << false << false << R"({"kind":"cancel-proposal-v1","proposalId":"m-1"})";
    QTest::newRow("prerequisite cancel")
        << true << true << R"({"kind":"cancel-prerequisite-v1","proposalId":"int-1"})";
    QTest::newRow("prerequisite cancel falls back to the message id")
        << true << false << R"({"kind":"cancel-prerequisite-v1","proposalId":"m-1"})";
}

void TestPayloadKindRegistry::cancelComposers()
{
    QFETCH(bool, prerequisite);
    QFETCH(bool, withInterruptId);
    QFETCH(QString, expected);
    const Message message = messageOf(interruptJson(
        "m-1", withInterruptId ? std::optional("int-1") : std::nullopt, Json::array()));
    HitlPayloadController controller;
    registerDefaultPayloadKinds();
    const PayloadKindEntry* connection =
        PayloadKindRegistry::instance().entry(ChatPayloadKind::connectionPrerequisiteV1);
    QVERIFY(connection);
    QCOMPARE(dump(prerequisite ? connection->cancelEvent(nullptr, message, controller)
                               : defaultCancelEvent(nullptr, message, controller)),
             expected);
}

void TestPayloadKindRegistry::registeredAnswers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("goal before any render")
        << "goal-proposal-v1"
        << "[]"
        << R"({"kind":"confirm-proposal-v1","proposalId":"int-1"})"
        << R"({"kind":"cancel-proposal-v1","proposalId":"int-1"})";
    QTest::newRow("prerequisite") << "connection-prerequisite-v1"
                                  << R"({"provider":"slack"})"
                                  << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1"})"
                                  << R"({"kind":"cancel-prerequisite-v1","proposalId":"int-1"})";
    QTest::newRow("broadcast names its batch")
        << "broadcast-batch-approval-v1"
        << R"({"sagaId":"s-9","title":"Launch"})"
        << R"({"kind":"release-broadcast-v1","proposalId":"int-1","sagaId":"s-9","scope":"remainder"})"
        << R"({"kind":"cancel-broadcast-v1","proposalId":"int-1","sagaId":"s-9"})";
    QTest::newRow("broadcast batch from a list, without a saga id")
        << "broadcast-batch-approval-v1"
        << R"([{"title":"Launch"}])"
        << R"({"kind":"release-broadcast-v1","proposalId":"int-1","sagaId":"","scope":"remainder"})"
        << R"({"kind":"cancel-broadcast-v1","proposalId":"int-1","sagaId":""})";
}

// What the built-in entries answer with, before the user touched anything.
void TestPayloadKindRegistry::registeredAnswers()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QFETCH(QString, confirm);
    QFETCH(QString, cancel);
    registerDefaultPayloadKinds();
    const PayloadKindEntry* entry =
        PayloadKindRegistry::instance().entry(*chatPayloadKindFromWire(kind));
    QVERIFY(entry);
    Json json = interruptJson("m-1", std::optional("int-1"), Json::parse(payload.toStdString()));
    json["metadata"]["payloadKind"] = kind.toStdString();
    const Message message = messageOf(json);
    HitlPayloadController controller;
    QCOMPARE(dump(entry->confirmEvent(nullptr, message, controller)), confirm);
    QCOMPARE(dump(entry->cancelEvent(nullptr, message, controller)), cancel);
}

void TestPayloadKindRegistry::reRegisteringReplacesInPlace()
{
    registerDefaultPayloadKinds();
    PayloadKindRegistry& registry = PayloadKindRegistry::instance();
    const ChatPayloadKind kind = ChatPayloadKind::widgetProposalV1;
    const PayloadKindEntry saved = *registry.entry(kind);
    const QList<ChatPayloadKind> order = registry.kinds();

    // Registered without a cancel composer: declines with the default event.
    registry.registerKind(
        kind, [](QWidget*, const Message&, HitlPayloadController&) { return new QWidget; },
        saved.confirmEvent);
    QCOMPARE(registry.kinds(), order);
    const Message message = messageOf(interruptJson("m-9", std::nullopt, Json::object()));
    HitlPayloadController controller;
    QCOMPARE(dump(registry.entry(kind)->cancelEvent(nullptr, message, controller)),
             QStringLiteral(R"({"kind":"cancel-proposal-v1","proposalId":"m-9"})"));
    // The placeholder confirms with nothing but the kind and id before any render.
    QCOMPARE(dump(registry.entry(kind)->confirmEvent(nullptr, message, controller)),
             QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"m-9"})"));

    registry.registerKind(kind, saved.render, saved.confirmEvent, saved.cancelEvent);
    QCOMPARE(registry.kinds(), order);
}

void TestPayloadKindRegistry::payloadItemsReadsListOrOneMap_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("items");
    QTest::newRow("list as it is") << R"([{"a":1},2])"
                                   << R"([{"a":1},2])";
    QTest::newRow("one map as a list of one") << R"({"a":1})"
                                              << R"([{"a":1}])";
    QTest::newRow("text gives none") << R"("x")"
                                     << R"([])";
    QTest::newRow("null gives none") << "null"
                                     << R"([])";
}

void TestPayloadKindRegistry::payloadItemsReadsListOrOneMap()
{
    QFETCH(QString, payload);
    QFETCH(QString, items);
    const Message message =
        messageOf(interruptJson("m-1", "int-1", Json::parse(payload.toStdString())));
    Json out = Json::array();
    for (const Json& item : payloadItems(message)) {
        out.push_back(item);
    }
    QCOMPARE(QString::fromStdString(out.dump()), items);
}

void TestPayloadKindRegistry::broadcastBatchReading_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("totalPosts");
    const QString batch =
        R"({"sagaId":"s1","title":"Launch","totalPosts":2,"reviewState":"ready"})";
    QTest::newRow("a map") << batch << true << qint64(2);
    QTest::newRow("first entry of a list") << "[" + batch + ",3]" << true << qint64(2);
    QTest::newRow("list starting with a non-map") << "[3," + batch + "]" << false << qint64(0);
    QTest::newRow("missing sagaId")
        << R"({"title":"x","totalPosts":1,"reviewState":"r"})" << false << qint64(0);
    QTest::newRow("count of the wrong type is unreadable, not a crash")
        << R"({"sagaId":"s","title":"x","totalPosts":"one","reviewState":"r"})" << false
        << qint64(0);
}

void TestPayloadKindRegistry::broadcastBatchReading()
{
    QFETCH(QString, payload);
    QFETCH(bool, readable);
    QFETCH(qint64, totalPosts);
    const Message message =
        messageOf(interruptJson("m-1", "int-1", Json::parse(payload.toStdString())));
    const auto read = broadcastBatchApprovalPayload(message);
    QCOMPARE(read.has_value(), readable);
    if (read) {
        QCOMPARE(read->totalPosts(), totalPosts);
    }
}

KELD_TEST(TestPayloadKindRegistry);
#include "tst_payload_kind_registry.moc"
