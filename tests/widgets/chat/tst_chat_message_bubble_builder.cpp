#include "support/test_registry.h"

#include "models/message.h"
#include "state/chat/chat_controller.h"
#include "widgets/chat/assistant_message_content.h"
#include "widgets/chat/chat_interrupt_card.h"
#include "widgets/chat/chat_message_bubble_builder.h"
#include "widgets/chat/editable_user_message_bubble.h"
#include "widgets/chat/hitl_interrupt_card.h"
#include "widgets/chat/multi_item_hitl_card.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/chat/question_card_message.h"
#include "widgets/chat/reasoning_box.h"
#include "widgets/chat/resolved_interrupt_bar.h"
#include "widgets/chat/strategy_draft_card_message.h"
#include "widgets/chat/user_message_bubble.h"

#include <QDateTime>
#include <QLabel>
#include <QTest>

#include <memory>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using Kind = ChatMessageBubbleBuilder::BubbleKind;

Q_DECLARE_METATYPE(ChatMessageBubbleBuilder::BubbleKind)

namespace {

Message messageOf(const QString& id, const char* metadata, std::optional<QString> messageType = {},
                  MessageDirection direction = MessageDirection::Inbound,
                  const QString& content = QStringLiteral("Hello"))
{
    Message::Fields fields;
    fields.id = id;
    fields.content = content;
    fields.direction = direction;
    fields.messageType = std::move(messageType);
    if (metadata && *metadata) {
        fields.metadata = JsonObject(Json::parse(metadata));
    }
    return Message(std::move(fields));
}

const char* kRounds =
    R"("thinkingSegments": [{"roundIndex": 0, "reasoning": "Checking the calendar"}])";

QString withRounds(const char* json)
{
    QString text = QString::fromUtf8(json);
    text.chop(1);
    return text + (text.endsWith(QLatin1Char('{')) ? QString() : QStringLiteral(", ")) +
           QString::fromUtf8(kRounds) + QStringLiteral("}");
}

} // namespace

class TestChatMessageBubbleBuilder final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dispatchOrder_data();
    void dispatchOrder();
    void nothingTakesNoRoom();
    void editOffered_data();
    void editOffered();
    void senderInTimeLabel_data();
    void senderInTimeLabel();
    void interruptIdFallsBackToMessageId();
    void spacingByPlace();
    void defaultKindsRegisterOnce();
};

void TestChatMessageBubbleBuilder::dispatchOrder_data()
{
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<QString>("messageType");
    QTest::addColumn<bool>("fromUser");
    QTest::addColumn<ChatMessageBubbleBuilder::BubbleKind>("kind");
    QTest::addColumn<bool>("reasoningHeader");

    QTest::newRow("resolved interrupt wins over the live card")
        << withRounds(R"({"type": "interrupt", "interruptStatus": "APPROVED"})") << "interrupt"
        << false << Kind::resolvedInterrupt << true;
    QTest::newRow("PENDING status is not resolved")
        << withRounds(R"({"type": "interrupt", "interruptStatus": "PENDING"})") << "interrupt"
        << false << Kind::interruptCard << true;
    QTest::newRow("resolved status without type interrupt shows the live card")
        << QString::fromUtf8(R"({"interruptStatus": "APPROVED"})") << "interrupt" << false
        << Kind::interruptCard << false;
    QTest::newRow("multi-item without a kind")
        << withRounds(R"({"items": [{"id": "a"}, {"id": "b"}]})") << "interrupt" << false
        << Kind::multiItemCard << true;
    QTest::newRow("unknown kind is no kind")
        << QString::fromUtf8(R"({"payloadKind": "goal-proposal-v9", "items": [{"id": "a"}]})")
        << "interrupt" << false << Kind::multiItemCard << false;
    QTest::newRow("unknown kind, no items: plain interrupt card")
        << QString::fromUtf8(R"({"payloadKind": "nope"})") << "interrupt" << false
        << Kind::interruptCard << false;
    QTest::newRow("question card never has the header")
        << withRounds(R"({"payloadKind": "question-card-v1"})") << "interrupt" << false
        << Kind::questionCard << false;
    QTest::newRow("strategy draft v1 never has the header")
        << withRounds(R"({"payloadKind": "strategy-draft-v1"})") << "interrupt" << false
        << Kind::strategyDraftCard << false;
    QTest::newRow("strategy draft v2")
        << QString::fromUtf8(R"({"payloadKind": "strategy-draft-v2"})") << "interrupt" << false
        << Kind::strategyDraftCard << false;
    QTest::newRow("typed kind: approval card with the header")
        << withRounds(R"({"payloadKind": "goal-proposal-v1"})") << "interrupt" << false
        << Kind::hitlCard << true;
    QTest::newRow("progress by messageType")
        << QString() << "progress" << false << Kind::progress << false;
    QTest::newRow("progress by metadata type")
        << QString::fromUtf8(R"({"type": "progress"})") << "" << false << Kind::progress << false;
    QTest::newRow("user") << QString() << "" << true << Kind::user << false;
    QTest::newRow("user with relevanceScore is drawn as the assistant")
        << QString::fromUtf8(R"({"relevanceScore": 7})") << "" << true << Kind::assistant << false;
    QTest::newRow("user with mandateId is drawn as the assistant")
        << QString::fromUtf8(R"({"mandateId": null})") << "" << true << Kind::assistant << false;
    QTest::newRow("assistant") << QString() << "" << false << Kind::assistant << false;
}

void TestChatMessageBubbleBuilder::dispatchOrder()
{
    QFETCH(QString, metadata);
    QFETCH(QString, messageType);
    QFETCH(bool, fromUser);
    QFETCH(ChatMessageBubbleBuilder::BubbleKind, kind);
    QFETCH(bool, reasoningHeader);

    const QByteArray json = metadata.toUtf8();
    const Message message =
        messageOf(QStringLiteral("m1"), json.constData(),
                  messageType.isEmpty() ? std::nullopt : std::optional<QString>(messageType),
                  fromUser ? MessageDirection::Outbound : MessageDirection::Inbound);
    QCOMPARE(ChatMessageBubbleBuilder::kindOf(message), kind);

    ChatController service;
    const ChatMessageBubbleBuilder builder({}, &service, nullptr);
    std::unique_ptr<QWidget> view(builder.buildMessageBubble(message, 1, 3, std::nullopt, nullptr));
    QVERIFY(view);
    switch (kind) {
    case Kind::resolvedInterrupt:
        QVERIFY(view->findChild<ResolvedInterruptBar*>());
        break;
    case Kind::multiItemCard:
        QVERIFY(view->findChild<MultiItemHitlCard*>());
        break;
    case Kind::interruptCard:
        QVERIFY(view->findChild<ChatInterruptCard*>());
        break;
    case Kind::questionCard:
        QVERIFY(view->findChild<QuestionCardMessage*>());
        break;
    case Kind::strategyDraftCard:
        QVERIFY(view->findChild<StrategyDraftCardMessage*>());
        break;
    case Kind::hitlCard:
        QVERIFY(view->findChild<HITLInterruptCard*>());
        break;
    case Kind::progress:
        QCOMPARE(view->sizeHint().height(), 0);
        break;
    case Kind::user:
        QVERIFY(view->findChild<EditableUserMessageBubble*>());
        QVERIFY(!view->findChild<AssistantMessageContent*>());
        break;
    case Kind::assistant:
        QVERIFY(view->findChild<AssistantMessageContent*>());
        QVERIFY(!view->findChild<UserMessageBubble*>());
        break;
    }
    if (kind != Kind::assistant) {
        // The reasoning header is a settled box built from the rounds only.
        auto* box = view->findChild<ReasoningBox*>();
        QCOMPARE(box != nullptr, reasoningHeader);
        if (box) {
            QVERIFY(!box->inputs().isPending);
            QVERIFY(box->inputs().hasAnswerText);
            QVERIFY(box->inputs().sources.isEmpty());
        }
    }
}

void TestChatMessageBubbleBuilder::nothingTakesNoRoom()
{
    ChatController service;
    const ChatMessageBubbleBuilder builder({}, &service, nullptr);
    // Empty assistant text with nothing else, and a progress line: no view, no spacing.
    for (const Message& message :
         {messageOf(QStringLiteral("a"), nullptr, {}, MessageDirection::Inbound, QString()),
          messageOf(QStringLiteral("p"), nullptr, QStringLiteral("progress"))}) {
        std::unique_ptr<QWidget> view(
            builder.buildMessageBubble(message, 0, 1, std::nullopt, nullptr));
        view->resize(600, 100);
        QCOMPARE(view->heightForWidth(600) <= 0 ? view->sizeHint().height()
                                                : view->heightForWidth(600),
                 0);
    }
    // A status line alone is something to show.
    const Message pending =
        messageOf(QStringLiteral("b"), nullptr, {}, MessageDirection::Inbound, QString());
    std::unique_ptr<QWidget> view(
        builder.buildMessageBubble(pending, 0, 1, QStringLiteral("Searching"), nullptr));
    QVERIFY(view->findChild<AssistantMessageContent*>());
}

void TestChatMessageBubbleBuilder::editOffered_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<QString>("sentBy");
    QTest::addColumn<bool>("streaming");
    QTest::addColumn<bool>("offered");

    const QString role = QStringLiteral(R"({"role": "user"})");
    QTest::newRow("own stored message") << "m1"
                                        << "Hi" << role << "" << false << true;
    QTest::newRow("sent by the current user") << "m1"
                                              << "Hi" << role << "u1" << false << true;
    // Editing truncates every later turn: never on someone else's message.
    QTest::newRow("sent by another member") << "m1"
                                            << "Hi" << role << "u2" << false << false;
    QTest::newRow("temporary copy") << "temp-user-1"
                                    << "Hi" << role << "" << false << false;
    QTest::newRow("blank text") << "m1"
                                << "   " << role << "" << false << false;
    QTest::newRow("no metadata role") << "m1"
                                      << "Hi"
                                      << ""
                                      << "" << false << false;
    QTest::newRow("while a reply streams") << "m1"
                                           << "Hi" << role << "" << true << false;
}

void TestChatMessageBubbleBuilder::editOffered()
{
    QFETCH(QString, id);
    QFETCH(QString, content);
    QFETCH(QString, metadata);
    QFETCH(QString, sentBy);
    QFETCH(bool, streaming);
    QFETCH(bool, offered);

    Message::Fields fields;
    fields.id = id;
    fields.content = content;
    fields.direction = MessageDirection::Outbound;
    if (!metadata.isEmpty()) {
        fields.metadata = JsonObject(Json::parse(metadata.toStdString()));
    }
    if (!sentBy.isEmpty()) {
        fields.sentBy = sentBy;
    }
    const Message message(std::move(fields));
    ChatController service;
    service.setPhase(streaming ? ChatController::Phase::reasoning : ChatController::Phase::idle);
    const ChatMessageBubbleBuilder builder({.currentUserId = QStringLiteral("u1")}, &service,
                                           nullptr);
    QCOMPARE(builder.canEdit(message), offered);
}

void TestChatMessageBubbleBuilder::senderInTimeLabel_data()
{
    QTest::addColumn<QString>("senderName");
    QTest::addColumn<QString>("sentBy");
    QTest::addColumn<QString>("label");
    QTest::newRow("another member") << "  Ana Ruiz "
                                    << "u2" << QString::fromUtf8("Ana Ruiz \u00B7 9:05 AM");
    QTest::newRow("no sender id") << "Ana"
                                  << "" << QString::fromUtf8("Ana \u00B7 9:05 AM");
    QTest::newRow("the current user") << "Ana"
                                      << "u1"
                                      << "9:05 AM";
    QTest::newRow("blank name") << "   "
                                << "u2"
                                << "9:05 AM";
}

void TestChatMessageBubbleBuilder::senderInTimeLabel()
{
    QFETCH(QString, senderName);
    QFETCH(QString, sentBy);
    QFETCH(QString, label);
    Message::Fields fields;
    fields.id = QStringLiteral("m1");
    fields.createdAt = Timestamp::fromQDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 5)));
    fields.senderName = senderName;
    if (!sentBy.isEmpty()) {
        fields.sentBy = sentBy;
    }
    const ChatMessageBubbleBuilder builder({.currentUserId = QStringLiteral("u1")}, nullptr,
                                           nullptr);
    QCOMPARE(builder.userTimeLabel(Message(std::move(fields))), label);
}

void TestChatMessageBubbleBuilder::interruptIdFallsBackToMessageId()
{
    ChatController service;
    const ChatMessageBubbleBuilder builder({}, &service, nullptr);
    Message::Fields fields;
    fields.id = QStringLiteral("msg-7");
    fields.content = QStringLiteral("Send the invoice?");
    fields.messageType = QStringLiteral("interrupt");
    std::unique_ptr<QWidget> view(
        builder.buildMessageBubble(Message(fields), 0, 1, std::nullopt, nullptr));
    QCOMPARE(view->findChild<ChatInterruptCard*>()->interruptId(), QStringLiteral("msg-7"));
    fields.interruptId = QStringLiteral("int-3");
    view.reset(builder.buildMessageBubble(Message(fields), 0, 1, std::nullopt, nullptr));
    QCOMPARE(view->findChild<ChatInterruptCard*>()->interruptId(), QStringLiteral("int-3"));
}

void TestChatMessageBubbleBuilder::spacingByPlace()
{
    QCOMPARE(ChatMessageBubbleBuilder::spacingFor(true, 0, 3), QMargins(48, 8, 16, 24));
    QCOMPARE(ChatMessageBubbleBuilder::spacingFor(true, 1, 3), QMargins(48, 24, 16, 24));
    QCOMPARE(ChatMessageBubbleBuilder::spacingFor(false, 1, 3), QMargins(0, 0, 0, 16));
    QCOMPARE(ChatMessageBubbleBuilder::spacingFor(false, 2, 3), QMargins(0, 0, 0, 20));
}

void TestChatMessageBubbleBuilder::defaultKindsRegisterOnce()
{
    registerDefaultPayloadKinds();
    registerDefaultPayloadKinds();
    const QList<ChatPayloadKind>& kinds = PayloadKindRegistry::instance().kinds();
    QCOMPARE(kinds.size(), 19);
    QCOMPARE(kinds.first(), ChatPayloadKind::goalProposalV1);
    QVERIFY(!PayloadKindRegistry::instance().contains(ChatPayloadKind::questionCardV1));
    QVERIFY(!PayloadKindRegistry::instance().contains(ChatPayloadKind::strategyDraftV2));
}

KELD_TEST(TestChatMessageBubbleBuilder);
#include "tst_chat_message_bubble_builder.moc"
