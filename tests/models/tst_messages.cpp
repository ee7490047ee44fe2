#include "support/fixtures.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "models/conversation.h"
#include "models/message.h"
#include "models/setup_session_context.h"
#include "support/json_test_support.h"
#include "utils/clock.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <ctime>

using Json = nlohmann::ordered_json;

namespace {

constexpr char kMessagesZoneRule[] = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr qint64 kReadingTime = 1714558830LL * 1000000 + 250000; // 2024-05-01T10:20:30.250Z
constexpr char kReadingTimeLocal[] = "2024-05-01T12:20:30.250";

using JsonTest::parsed;

template <class T> QString messagesDumpOf(const T& record)
{
    return QString::fromStdString(record.toJson().dump());
}

// A message written with "id":"m" and both times at 2024-05-01T10:00:00Z; `middle` holds the
// keys from "type" to "status" and `tail` what follows "interruptId".
QString writtenMessage(const QString& middle, const QString& messageType,
                       const QString& interruptId, const QString& tail = {})
{
    return QStringLiteral(R"({"id":"m","conversationId":"","content":"",)") + middle +
           QStringLiteral(R"(,"createdAt":"2024-05-01T10:00:00.000Z",)"
                          R"("updatedAt":"2024-05-01T10:00:00.000Z","messageType":)") +
           messageType + QStringLiteral(R"(,"interruptId":)") + interruptId + tail + u'}';
}

QString plainMiddle(const QString& metadata = QStringLiteral("null"))
{
    return QStringLiteral(R"("type":"TEXT","direction":"OUTBOUND","metadata":)") + metadata +
           QStringLiteral(R"(,"status":"ACTIVE")");
}

// Input of a message with "id":"m", both times set, and the given further keys.
QString messageInput(const QString& keys)
{
    return QStringLiteral(R"({"id":"m","createdAt":"2024-05-01T10:00:00Z",)"
                          R"("updatedAt":"2024-05-01T10:00:00Z")") +
           (keys.isEmpty() ? QString() : QStringLiteral(",") + keys) + u'}';
}

// "kind|originHint|goalName|existingStrategyName", "-" for an absent part, or "absent".
QString describe(const std::optional<SetupSessionContext>& context)
{
    if (!context) {
        return QStringLiteral("absent");
    }
    const auto part = [](const std::optional<QString>& text) {
        return text.value_or(QStringLiteral("-"));
    };
    return context->kind() + u'|' + part(context->originHint()) + u'|' + part(context->goalName()) +
           u'|' + part(context->existingStrategyName());
}

template <class T>
void messagesCheckReadingFails(const QString& input, JsonReadError::Kind kind, const QString& key)
{
    try {
        (void)T::fromJson(parsed(input));
        QFAIL("read without error");
    } catch (const JsonReadError& e) {
        QCOMPARE(e.kind(), kind);
        QCOMPARE(e.key(), key);
    }
    QString error;
    QVERIFY(!JsonRead::tryFromJson<T>(parsed(input), &error));
    QVERIFY(!error.isEmpty());
}

} // namespace

class TestMessages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        m_savedZone = qgetenv("TZ");
        qputenv("TZ", kMessagesZoneRule);
        tzset();
        Clock::setOverride([] { return kReadingTime; });
    }

    void cleanupTestCase()
    {
        Clock::setOverride({});
        if (m_hadZone) {
            qputenv("TZ", m_savedZone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

    void readsMessage_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        const QString null = QStringLiteral("null");

        QTest::newRow("interrupt kind is not a message type")
            << messageInput(R"("type":"interrupt")")
            << writtenMessage(plainMiddle(), R"("interrupt")", null);
        QTest::newRow("image type keeps its raw kind")
            << messageInput(R"("type":"IMAGE")")
            << writtenMessage(R"("type":"IMAGE","direction":"OUTBOUND","metadata":null,)"
                              R"("status":"ACTIVE")",
                              R"("IMAGE")", null);
        QTest::newRow("raw kind from messageType without type")
            << messageInput(R"("messageType":"progress")")
            << writtenMessage(plainMiddle(), R"("progress")", null);
        QTest::newRow("type wins over messageType")
            << messageInput(R"("type":"TEXT","messageType":"progress")")
            << writtenMessage(plainMiddle(), R"("TEXT")", null);
        QTest::newRow("unknown status reads active")
            << messageInput(R"("status":"ARCHIVED")") << writtenMessage(plainMiddle(), null, null);
        QTest::newRow("non-blank segment reasoning joined by an empty line")
            << messageInput(R"("metadata":{"thinkingSegments":[{"reasoning":"A "},)"
                            R"({"reasoning":" \n "},7,{"reasoning":"B"}]},"reasoning":"C")")
            << writtenMessage(
                   plainMiddle(R"({"thinkingSegments":[{"reasoning":"A "},{"reasoning":" \n "},7,)"
                               R"({"reasoning":"B"}]})"),
                   null, null, R"(,"reasoning":"A \n\nB")");
        QTest::newRow("blank segments fall back to the top-level reasoning")
            << messageInput(R"("metadata":{"thinkingSegments":[{"reasoning":"  "}]},)"
                            R"("reasoning":"C")")
            << writtenMessage(plainMiddle(R"({"thinkingSegments":[{"reasoning":"  "}]})"), null,
                              null, R"(,"reasoning":"C")");
        QTest::newRow("empty top-level reasoning is kept")
            << messageInput(R"("reasoning":"")")
            << writtenMessage(plainMiddle(), null, null, R"(,"reasoning":"")");
        QTest::newRow("top-level reasoning that is not text is no reasoning")
            << messageInput(R"("reasoning":5)") << writtenMessage(plainMiddle(), null, null);
        QTest::newRow("empty top-level artifacts leave the metadata")
            << messageInput(R"("artifacts":[],"metadata":{"k":1})")
            << writtenMessage(plainMiddle(R"({"k":1})"), null, null);
        QTest::newRow("top-level artifacts replace those of the metadata")
            << messageInput(R"("artifacts":[{"artifactId":"a"},5],)"
                            R"("metadata":{"artifacts":["old"],"k":1})")
            << writtenMessage(plainMiddle(R"({"artifacts":[{"artifactId":"a"}],"k":1})"), null,
                              null);
        QTest::newRow("top-level artifacts beside metadata text")
            << messageInput(R"("artifacts":[{"artifactId":"a"}],"metadata":"x")")
            << writtenMessage(plainMiddle(R"({"artifacts":[{"artifactId":"a"}]})"), null, null);
        QTest::newRow("metadata that is not an object is absent")
            << messageInput(R"("metadata":[1])") << writtenMessage(plainMiddle(), null, null);
        QTest::newRow("interrupt id from the metadata only")
            << messageInput(R"("metadata":{"interruptId":"i1"},"interruptId":"top")")
            << writtenMessage(plainMiddle(R"({"interruptId":"i1"})"), null, R"("i1")");
        QTest::newRow("top-level interrupt id is ignored")
            << messageInput(R"("interruptId":"top")") << writtenMessage(plainMiddle(), null, null);
        QTest::newRow("offset times are written in utc")
            << R"({"id":"m","createdAt":"2024-05-01T12:00:00+02:00",)"
               R"("updatedAt":"2024-05-01T11:00:00+01:00"})"
            << writtenMessage(plainMiddle(), null, null);
        QTest::newRow("sender and attachments after the reasoning")
            << messageInput(R"("senderName":"Ada","sentBy":"u1","reasoning":"R",)"
                            R"("attachments":[{"id":"f","size":1}])")
            << writtenMessage(plainMiddle(), null, null,
                              R"(,"reasoning":"R","attachments":[{"id":"f","url":null,)"
                              R"("fileName":"","fileType":"DOCUMENT",)"
                              R"("mimeType":"application/octet-stream","size":1}],)"
                              R"("sentBy":"u1","senderName":"Ada")");
        QTest::newRow("empty attachment list stays a list")
            << messageInput(R"("attachments":[])")
            << writtenMessage(plainMiddle(), null, null, R"(,"attachments":[])");
    }

    void readsMessage()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const Message message = Message::fromJson(parsed(input));
        QCOMPARE(messagesDumpOf(message), written);
    }

    void absentTimesReadAsNowLocal()
    {
        const Message message = Message::fromJson(Json::object());
        QCOMPARE(message.createdAt().toMicrosSinceEpoch(), kReadingTime);
        QVERIFY(!message.createdAt().isUtc());
        const QString local = QString::fromLatin1(kReadingTimeLocal);
        QCOMPARE(messagesDumpOf(message),
                 QStringLiteral(R"({"id":"","conversationId":"","content":"",)") + plainMiddle() +
                     QStringLiteral(R"(,"createdAt":")") + local +
                     QStringLiteral(R"(","updatedAt":")") + local +
                     QStringLiteral(R"(","messageType":null,"interruptId":null})"));
    }

    // One rule for the user's side: the reader and role() agree in both directions.
    void directionAndRole_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<MessageDirection>("direction");
        QTest::addColumn<QString>("role");
        using D = MessageDirection;
        QTest::newRow("inbound is the agent's side")
            << R"({"direction":"INBOUND"})" << D::Inbound << "assistant";
        QTest::newRow("outbound is the user's side")
            << R"({"direction":"OUTBOUND"})" << D::Outbound << "user";
        QTest::newRow("unknown direction reads outbound")
            << R"({"direction":"inbound"})" << D::Outbound << "user";
        QTest::newRow("user role reads outbound") << R"({"role":"user"})" << D::Outbound << "user";
        QTest::newRow("assistant role reads inbound")
            << R"({"role":"assistant"})" << D::Inbound << "assistant";
        QTest::newRow("role that is not text reads inbound")
            << R"({"role":5})" << D::Inbound << "assistant";
        QTest::newRow("neither direction nor role reads outbound") << "{}" << D::Outbound << "user";
        QTest::newRow("direction wins over role")
            << R"({"direction":"INBOUND","role":"user"})" << D::Inbound << "assistant";
        QTest::newRow("metadata role wins over direction")
            << R"({"direction":"INBOUND","metadata":{"role":"user"}})" << D::Inbound << "user";
        QTest::newRow("metadata role that is not text counts as absent")
            << R"({"direction":"OUTBOUND","metadata":{"role":1}})" << D::Outbound << "user";
    }

    void directionAndRole()
    {
        QFETCH(QString, input);
        QFETCH(MessageDirection, direction);
        QFETCH(QString, role);
        const Message message = Message::fromJson(parsed(input));
        QCOMPARE(message.direction(), direction);
        QCOMPARE(message.role(), role);
        // A derived role read back as a top-level "role" gives the same side.
        if (!message.metadata() || !message.metadata()->find("role")) {
            Json again = Json::object();
            again["role"] = message.role().toStdString();
            QCOMPARE(Message::fromJson(again).direction(), direction);
        }
    }

    void messageReadingFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("id as number") << R"({"id":1})" << K::Type << "id";
        QTest::newRow("content as object") << R"({"content":{}})" << K::Type << "content";
        QTest::newRow("type as number") << R"({"type":1})" << K::Type << "type";
        QTest::newRow("direction as flag") << R"({"direction":true})" << K::Type << "direction";
        QTest::newRow("status as number") << R"({"status":2})" << K::Type << "status";
        QTest::newRow("creation time unparsable")
            << R"({"createdAt":"yesterday"})" << K::Format << "createdAt";
        QTest::newRow("update time as number") << R"({"updatedAt":1})" << K::Type << "updatedAt";
        QTest::newRow("raw kind as number without type")
            << R"({"messageType":3})" << K::Type << "messageType";
        QTest::newRow("metadata interrupt id as number")
            << R"({"metadata":{"interruptId":9}})" << K::Type << "metadata.interruptId";
        QTest::newRow("attachments as object")
            << R"({"attachments":{}})" << K::Type << "attachments";
        QTest::newRow("attachment that is not an object")
            << R"({"attachments":["f"]})" << K::Type << "attachments[0]";
        QTest::newRow("attachment size as text")
            << R"({"attachments":[{"size":"1"}]})" << K::Type << "attachments[0].size";
        QTest::newRow("sender id as number") << R"({"sentBy":1})" << K::Type << "sentBy";
        QTest::newRow("not an object") << "[]" << K::Type << "";
    }

    void messageReadingFails()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        messagesCheckReadingFails<Message>(input, kind, key);
    }

    void copyWithKeepsWhatIsNotGiven()
    {
        const Message message = Message::fromJson(parsed(messageInput(
            R"("type":"IMAGE","direction":"INBOUND","reasoning":"R","metadata":{"k":1},)"
            R"("attachments":[{"id":"f"}],"sentBy":"u1","senderName":"Ada")")));
        QCOMPARE(messagesDumpOf(message.copyWith({})), messagesDumpOf(message));
        // Absent arguments keep the old values: reasoning cannot be removed.
        QCOMPARE(message.copyWith({.reasoning = std::nullopt}).reasoning(), QStringLiteral("R"));
        // The metadata object is shared, not copied.
        QCOMPARE(&message.copyWith({}).metadata()->json(), &message.metadata()->json());

        const Timestamp later = Timestamp::fromMicrosSinceEpoch(kReadingTime, true);
        const Message copy = message.copyWith({
            .content = QStringLiteral("done"),
            .interruptId = QStringLiteral("i2"),
            .metadata = JsonObject(parsed(QStringLiteral(R"({"role":"assistant"})"))),
            .status = Status::Completed,
            .updatedAt = later,
        });
        QCOMPARE(messagesDumpOf(copy),
                 QStringLiteral(R"({"id":"m","conversationId":"","content":"done","type":"IMAGE",)"
                                R"("direction":"INBOUND","metadata":{"role":"assistant"},)"
                                R"("status":"COMPLETED","createdAt":"2024-05-01T10:00:00.000Z",)"
                                R"("updatedAt":"2024-05-01T10:20:30.250Z","messageType":"IMAGE",)"
                                R"("interruptId":"i2","reasoning":"R","attachments":[{"id":"f",)"
                                R"("url":null,"fileName":"","fileType":"DOCUMENT",)"
                                R"("mimeType":"application/octet-stream","size":0}],)"
                                R"("sentBy":"u1","senderName":"Ada"})"));
    }

    void readsConversationPage()
    {
        const Conversation conversation = Conversation::fromJson(
            Fixtures::json(QStringLiteral("models/conversations/conversation_page.json")));
        const QString written = QString::fromStdString(
            Fixtures::json(QStringLiteral("models/conversations/conversation_page.written.json"))
                .dump());
        QCOMPARE(messagesDumpOf(conversation), written);
        QCOMPARE(conversation.sourceAsString(), QStringLiteral("NEW_NEWS"));
        const auto snapshot = conversation.screenSnapshot();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->capturedAt(), QStringLiteral("2024-05-01T07:59:59.000Z"));
    }

    void readsConversation_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        const QString head =
            QStringLiteral(R"({"id":"c","userId":"","title":"","source":"OTHERS","sourceUrl":null,)"
                           R"("sourceId":null,"status":"ACTIVE",)"
                           R"("createdAt":"2024-05-01T10:00:00.000Z",)"
                           R"("updatedAt":"2024-05-01T10:00:00.000Z","messages":null)");
        const QString input = QStringLiteral(R"({"id":"c","createdAt":"2024-05-01T10:00:00Z",)"
                                             R"("updatedAt":"2024-05-01T10:00:00Z")");
        QTest::newRow("open artifacts as text read as none")
            << input + QStringLiteral(R"(,"openArtifacts":"a1"})") << head + u'}';
        QTest::newRow("metadata as list reads as none")
            << input + QStringLiteral(R"(,"metadata":[1]})") << head + u'}';
        QTest::newRow("draft entity id as number reads as none")
            << input + QStringLiteral(R"(,"draftEntityType":"strategy","draftEntityId":5})")
            << head + QStringLiteral(R"(,"draftEntityType":"strategy"})");
        QTest::newRow("unknown source reads others")
            << input + QStringLiteral(R"(,"source":"new_news"})") << head + u'}';
        QTest::newRow("empty message list stays a list")
            << input + QStringLiteral(R"(,"messages":[]})")
            << QString(head).replace(QStringLiteral(R"("messages":null)"),
                                     QStringLiteral(R"("messages":[])")) +
                   u'}';
        QTest::newRow("empty metadata is written") << input + QStringLiteral(R"(,"metadata":{}})")
                                                   << head + QStringLiteral(R"(,"metadata":{}})");
    }

    void readsConversation()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        QCOMPARE(messagesDumpOf(Conversation::fromJson(parsed(input))), written);
    }

    void conversationReadingFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("title as number") << R"({"title":1})" << K::Type << "title";
        QTest::newRow("source as number") << R"({"source":1})" << K::Type << "source";
        QTest::newRow("source address as number") << R"({"sourceUrl":1})" << K::Type << "sourceUrl";
        QTest::newRow("messages as object") << R"({"messages":{}})" << K::Type << "messages";
        QTest::newRow("message that is not an object")
            << R"({"messages":[{},"m"]})" << K::Type << "messages[1]";
        QTest::newRow("message status as number")
            << R"({"messages":[{"status":1}]})" << K::Type << "messages[0].status";
        QTest::newRow("fractional page") << R"({"page":1.5})" << K::Type << "page";
        QTest::newRow("total as text") << R"({"totalMessages":"4"})" << K::Type << "totalMessages";
        QTest::newRow("open artifact that is not an object")
            << R"({"openArtifacts":[1]})" << K::Type << "openArtifacts[0]";
        QTest::newRow("open artifact bound at a number")
            << R"({"openArtifacts":[{"boundAt":1}]})" << K::Type << "openArtifacts[0].boundAt";
        QTest::newRow("creation time unparsable")
            << R"({"createdAt":"soon"})" << K::Format << "createdAt";
    }

    void conversationReadingFails()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        messagesCheckReadingFails<Conversation>(input, kind, key);
    }

    void setupSessionContext_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("context");
        QTest::newRow("setup source with goal context")
            << R"({"source":"SETUP_SESSION","metadata":{"kind":"strategy",)"
               R"("context":{"goalName":"Grow reach","goalId":"g1"}}})"
            << "strategy|-|Grow reach|-";
        QTest::newRow("empty kind gives none")
            << R"({"source":"SETUP_SESSION","metadata":{"kind":""}})"
            << "absent";
        QTest::newRow("kind that is not text gives none")
            << R"({"source":"SETUP_SESSION","metadata":{"kind":3}})"
            << "absent";
        QTest::newRow("setup source without metadata gives none") << R"({"source":"SETUP_SESSION"})"
                                                                  << "absent";
        QTest::newRow("user conversation drafting no strategy gives none")
            << R"({"source":"USER_INITIATED","draftEntityType":"goal","draftEntityId":"g",)"
               R"("metadata":{"kind":"goal"}})"
            << "absent";
        QTest::newRow("drafted strategy with an id counts as setup")
            << R"({"draftEntityType":"strategy","draftEntityId":"s1","metadata":{"kind":"plan",)"
               R"("originHint":"goals","context":{"existingStrategyName":"Old","goalName":""}}})"
            << "plan|goals|-|Old";
        QTest::newRow("drafted strategy without an id gives none")
            << R"({"draftEntityType":"strategy","metadata":{"kind":"strategy"}})"
            << "absent";
        QTest::newRow("context that is not an object and empty origin hint")
            << R"({"source":"SETUP_SESSION","metadata":{"kind":"strategy","originHint":"",)"
               R"("context":["goalName"]}})"
            << "strategy|-|-|-";
    }

    void setupSessionContext()
    {
        QFETCH(QString, input);
        QFETCH(QString, context);
        QCOMPARE(describe(Conversation::fromJson(parsed(input)).setupSessionContext()), context);
    }

    void setupContextKindMustBeText()
    {
        try {
            (void)SetupSessionContext::fromMetadata(
                JsonObject(parsed(QStringLiteral(R"({"kind":1})"))));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.key(), QStringLiteral("kind"));
        }
        QCOMPARE(describe(SetupSessionContext::fromMetadata(JsonObject())),
                 QStringLiteral("strategy|-|-|-"));
    }

    void kindLabel_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("first character upper-cased") << "strategy"
                                                     << "Strategy";
        QTest::newRow("rest unchanged") << "goal plan"
                                        << "Goal plan";
        QTest::newRow("empty kind") << ""
                                    << "Setup";
    }

    void kindLabel()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QCOMPARE(SetupSessionContext({.kind = kind}).kindLabel(), label);
    }

    void storedScreenSnapshot_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("source");
        QTest::newRow("stored object") << R"({"screenSnapshot":{"source":"calendar"}})"
                                       << "calendar";
        QTest::newRow("stored text gives none") << R"({"screenSnapshot":"dashboard"})"
                                                << "";
        QTest::newRow("unreadable object gives none") << R"({"screenSnapshot":{"source":5}})"
                                                      << "";
        QTest::newRow("no metadata gives none") << "null"
                                                << "";
    }

    void storedScreenSnapshot()
    {
        QFETCH(QString, metadata);
        QFETCH(QString, source);
        const auto conversation =
            Conversation::fromJson(parsed(QStringLiteral(R"({"metadata":)") + metadata + u'}'));
        const auto snapshot = conversation.screenSnapshot();
        QCOMPARE(snapshot ? snapshot->source() : QString(), source);
    }

private:
    bool m_hadZone = false;
    QByteArray m_savedZone;
};

KELD_TEST(TestMessages);
#include "tst_messages.moc"
