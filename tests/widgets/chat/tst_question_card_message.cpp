#include "support/test_registry.h"

#include "state/chat_test_support.h"

#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/question_card/confirmation_question.h"
#include "theme/ui/elegant/question_card/question_card.h"
#include "theme/ui/primary_button.h"
#include "widgets/chat/chat_interrupt_card.h"
#include "widgets/chat/question_card_message.h"

#include <QPointer>
#include <QTest>

using namespace ChatTestSupport;

namespace {

const QString kQuestionCardMessageRespond = QStringLiteral("/conversation/respond");

Json questionJson(Json payload)
{
    Json metadata{{"type", "interrupt"},
                  {"interruptId", "int-1"},
                  {"interruptStatus", "PENDING"},
                  {"payloadKind", "question-card-v1"}};
    if (!payload.is_discarded()) {
        metadata["payload"] = std::move(payload);
    }
    return Json{{"id", "m-int"},
                {"conversationId", "c-1"},
                {"content", "One question"},
                {"direction", "INBOUND"},
                {"messageType", "interrupt"},
                {"metadata", std::move(metadata)},
                {"createdAt", Timestamp::now().toUtc().toIso8601().toStdString()}};
}

Json confirmation()
{
    return Json{{"question", "Publish the spring menu today?"}, {"kind", "confirmation"}};
}

// A reply that streams for `ms` before it ends.
FakeService::Reply slowStream(int ms)
{
    return FakeService::Reply::stream(
        {{sse(Json{{"type", "meta"}, {"conversationId", "c-1"}})},
         {QByteArray("data: [DONE]\n"), std::chrono::milliseconds(ms)}},
        200, "text/event-stream");
}

} // namespace

class TestQuestionCardMessage final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup() { m_env.tearDown(); }

    void unreadablePayloadsShowTheReason_data();
    void unreadablePayloadsShowTheReason();
    void dimmedAndInertDuringAnotherTurn();
    void aDoubleSubmitSendsOneAnswer();
    void leavingWhileTheAnswerIsSentTouchesNothing();
    void interruptCardActions_data();
    void interruptCardActions();

private:
    std::unique_ptr<QuestionCardMessage> openCard(Json payload)
    {
        m_env.fake().on("GET", QStringLiteral("/conversation/c-1/run-status"),
                        FakeService::Reply::json(Json{{"data", {{"active", false}}}}));
        m_env.openConversation(Json::array({questionJson(std::move(payload))}));
        auto card =
            std::make_unique<QuestionCardMessage>(m_env.chat->messages().first(), m_env.chat.get());
        card->resize(560, 260);
        card->show();
        return card;
    }
    static PrimaryButton* confirmButton(QuestionCardMessage& item)
    {
        return item.card()->findChild<ConfirmationQuestion*>()->confirmButton();
    }

    Env m_env;
};

void TestQuestionCardMessage::unreadablePayloadsShowTheReason_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no payload key") << QByteArray() << "no payload";
    QTest::newRow("payload is a list") << QByteArray("[1,2]") << "no payload";
    QTest::newRow("payload is text") << QByteArray("\"ask\"") << "no payload";
    QTest::newRow("no question") << QByteArray(R"({"kind":"radio"})") << "invalid payload";
    QTest::newRow("unknown kind") << QByteArray(R"({"question":"Q?","kind":"slider"})")
                                  << "invalid payload";
    QTest::newRow("question of the wrong type")
        << QByteArray(R"({"question":42,"kind":"radio"})") << "invalid payload";
}

void TestQuestionCardMessage::unreadablePayloadsShowTheReason()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, reason);
    const Json json =
        payload.isEmpty() ? Json(Json::value_t::discarded) : Json::parse(payload.toStdString());
    QuestionCardMessage item(Message::fromJson(questionJson(json)), m_env.chat.get());
    QCOMPARE(item.fallbackReason(), std::optional<QString>(reason));
    QVERIFY(!item.card());
    auto* line = item.findChild<ClampedTextLabel*>();
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("(question card could not be rendered — ") + reason +
                               QStringLiteral(")"));
    QVERIFY(line->isItalic());
}

void TestQuestionCardMessage::dimmedAndInertDuringAnotherTurn()
{
    auto item = openCard(confirmation());
    QCOMPARE(item->itemOpacity(), 1.0);
    m_env.fake().on("POST", kQuestionCardMessageRespond, slowStream(500));
    QVERIFY(TestAwait::awaitTask(m_env.chat->sendMessage(QStringLiteral("something else"))));
    QVERIFY(m_env.chat->isStreaming() || m_env.chat->isSending());
    QVERIFY(item->isBusy());
    QCOMPARE(item->itemOpacity(), QuestionCardMessage::kBusyOpacity);
    // Pressing the card's answer now sends nothing.
    QTest::mouseClick(confirmButton(*item), Qt::LeftButton);
    QVERIFY(!item->isSubmitting());
    QTRY_VERIFY_WITH_TIMEOUT(!m_env.chat->isStreaming(), 3000);
    QCOMPARE(item->itemOpacity(), 1.0);
    QCOMPARE(m_env.fake().count("POST", kQuestionCardMessageRespond), 1);
}

void TestQuestionCardMessage::aDoubleSubmitSendsOneAnswer()
{
    auto item = openCard(confirmation());
    FakeService::Reply reply = slowStream(200);
    reply.delay = std::chrono::milliseconds(300);
    m_env.fake().on("POST", kQuestionCardMessageRespond, reply);
    PrimaryButton* confirm = confirmButton(*item);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(item->isSubmitting());
    QVERIFY(item->card()->isSubmitting());
    // Its own answer does not dim it.
    QCOMPARE(item->itemOpacity(), 1.0);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!item->isSubmitting(), 3000);
    QVERIFY(!item->card()->isSubmitting());
    QTRY_VERIFY_WITH_TIMEOUT(!m_env.chat->isStreaming(), 3000);
    QCOMPARE(m_env.fake().count("POST", kQuestionCardMessageRespond), 1);
    const Json body = m_env.turnBody();
    QCOMPARE(QString::fromStdString(body.at("resumeEvent").dump()),
             QStringLiteral(R"({"kind":"answer-question-v1","proposalId":"int-1",)"
                            R"("response":{"confirmed":true}})"));
    QCOMPARE(QString::fromStdString(body.at("command").get<std::string>()),
             QStringLiteral("HITL_ACTION::APPROVE"));
}

void TestQuestionCardMessage::leavingWhileTheAnswerIsSentTouchesNothing()
{
    auto item = openCard(confirmation());
    FakeService::Reply reply = slowStream(50);
    reply.delay = std::chrono::milliseconds(200);
    m_env.fake().on("POST", kQuestionCardMessageRespond, reply);
    QTest::mouseClick(confirmButton(*item), Qt::LeftButton);
    QVERIFY(item->isSubmitting());
    item.reset();
    QTRY_COMPARE_WITH_TIMEOUT(m_env.fake().count("POST", kQuestionCardMessageRespond), 1, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_env.chat->isStreaming() && !m_env.chat->isSending(), 3000);
}

void TestQuestionCardMessage::interruptCardActions_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("hasText");
    QTest::newRow("with text") << "Send the **spring menu** to 1,240 guests?" << true;
    QTest::newRow("blank text: heading, line and buttons only") << "  \n " << false;
}

void TestQuestionCardMessage::interruptCardActions()
{
    QFETCH(QString, content);
    QFETCH(bool, hasText);
    QStringList calls;
    ChatInterruptCard card(content, QStringLiteral("int-7"),
                           [&calls](const QString& id, const QString& action) {
                               calls.append(id + QLatin1Char(':') + action);
                           });
    card.resize(480, 240);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(card.contentView() != nullptr, hasText);
    QCOMPARE(card.approveButton()->accessibleName(), QStringLiteral("Approve"));
    QCOMPARE(card.declineButton()->accessibleName(), QStringLiteral("Decline"));
    // Side by side, half the width each.
    QCOMPARE(card.approveButton()->width(), card.declineButton()->width());
    QCOMPARE(card.approveButton()->y(), card.declineButton()->y());
    QTest::mouseClick(card.approveButton(), Qt::LeftButton);
    QTest::mouseClick(card.declineButton(), Qt::LeftButton);
    card.declineButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card.declineButton(), Qt::Key_Return);
    QCOMPARE(calls, (QStringList{"int-7:APPROVE", "int-7:REJECT", "int-7:REJECT"}));
}

KELD_TEST(TestQuestionCardMessage);
#include "tst_question_card_message.moc"
