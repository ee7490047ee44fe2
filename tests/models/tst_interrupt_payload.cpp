#include "support/test_registry.h"

#include "models/interrupt_payload.h"
#include "models/message.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// An interrupt message; `metadata` absent (null) leaves the message without metadata.
Message interruptPayloadMessage(const Json& metadata, std::optional<const char*> interruptId)
{
    Json json{{"id", "m-1"},
              {"conversationId", "c-1"},
              {"content", "Please decide"},
              {"direction", "INBOUND"},
              {"messageType", "interrupt"},
              {"createdAt", "2024-01-01T00:00:00Z"}};
    if (!metadata.is_null()) {
        json["metadata"] = metadata;
    }
    if (interruptId) {
        // Where the service puts it: in the metadata, and beside it.
        json["metadata"]["interruptId"] = *interruptId;
        json["interruptId"] = *interruptId;
    }
    return Message::fromJson(json);
}

QString interruptPayloadDump(const Json& json)
{
    return QString::fromStdString(json.dump());
}

} // namespace

class TestInterruptPayload final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void proposalIdPrefersTheInterruptId_data()
    {
        QTest::addColumn<bool>("hasInterruptId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("interrupt id") << true << QStringLiteral("int-7");
        QTest::newRow("message id") << false << QStringLiteral("m-1");
    }
    void proposalIdPrefersTheInterruptId()
    {
        QFETCH(bool, hasInterruptId);
        QFETCH(QString, expected);
        const Message message = interruptPayloadMessage(
            Json{{"payload", Json::object()}},
            hasInterruptId ? std::optional<const char*>("int-7") : std::nullopt);
        QCOMPARE(payloadProposalId(message), expected);
    }

    void firstPayloadMapTakesTheMapOrTheListsFirst_data()
    {
        QTest::addColumn<QString>("metadata");
        // The map found, dumped; "<none>" for null.
        QTest::addColumn<QString>("expected");
        QTest::newRow("one map") << R"({"payload":{"name":"A"}})"
                                 << R"({"name":"A"})";
        QTest::newRow("list of maps: the first") << R"({"payload":[{"name":"A"},{"name":"B"}]})"
                                                 << R"({"name":"A"})";
        QTest::newRow("list led by a text") << R"({"payload":["x",{"name":"B"}]})"
                                            << "<none>";
        QTest::newRow("empty list") << R"({"payload":[]})"
                                    << "<none>";
        QTest::newRow("a text") << R"({"payload":"A"})"
                                << "<none>";
        QTest::newRow("no payload") << R"({"type":"interrupt"})"
                                    << "<none>";
        QTest::newRow("no metadata") << "null"
                                     << "<none>";
    }
    void firstPayloadMapTakesTheMapOrTheListsFirst()
    {
        QFETCH(QString, metadata);
        QFETCH(QString, expected);
        const Message message =
            interruptPayloadMessage(Json::parse(metadata.toStdString()), std::nullopt);
        const Json* found = firstPayloadMap(message);
        QCOMPARE(found ? interruptPayloadDump(*found) : QStringLiteral("<none>"), expected);
        if (found) {
            // It points into the message's own metadata.
            QVERIFY(message.metadata());
            const Json* payload = message.metadata()->find("payload");
            QVERIFY(found == payload || (payload->is_array() && found == &payload->front()));
        }
    }

    void withSavedFieldsLaysTheSavedKeysOver_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("expected");
        QTest::newRow("replaces and adds, keeping the item's order")
            << R"({"name":"A","cadence":60})"
            << R"({"cadence":15,"note":"n"})"
            << R"({"name":"A","cadence":15,"note":"n"})";
        QTest::newRow("saved null is kept as null") << R"({"name":"A"})"
                                                    << R"({"name":null})"
                                                    << R"({"name":null})";
        QTest::newRow("saved not a map") << R"({"name":"A"})"
                                         << R"(["x"])"
                                         << R"({"name":"A"})";
        QTest::newRow("item not a map") << R"(["A"])"
                                        << R"({"name":"B"})"
                                        << R"(["A"])";
    }
    void withSavedFieldsLaysTheSavedKeysOver()
    {
        QFETCH(QString, item);
        QFETCH(QString, saved);
        QFETCH(QString, expected);
        QCOMPARE(interruptPayloadDump(withSavedFields(Json::parse(item.toStdString()),
                                                      Json::parse(saved.toStdString()))),
                 expected);
    }
};

KELD_TEST(TestInterruptPayload);
#include "tst_interrupt_payload.moc"
