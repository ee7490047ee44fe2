#include "support/test_registry.h"

#include "state/chat_test_support.h"

#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "utils/text_controller.h"
#include "widgets/chat/composer_text_edit.h"
#include "widgets/chat/copy_icon_cross_fade.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/edit_message_button.h"
#include "widgets/chat/editable_user_message_bubble.h"
#include "widgets/chat/message_hover_actions.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace ChatTestSupport;

namespace {

const QString kTruncate = QStringLiteral("/conversations/c-1/messages/u1/truncate");
const QString kEditableUserMessageBubbleRespond = QStringLiteral("/conversation/respond");

Message userMessage(const QString& id, const QString& content)
{
    return Message::fromJson(messageJson(id, "user", content, Timestamp::now()));
}

QWidget* bubbleLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFixedSize(160, 36);
    return label;
}

Json truncated()
{
    return Json{{"truncatedCount", 1}, {"boundaryCreatedAt", "2020-01-01T00:00:00Z"}};
}

Json tokenEvent(const char* text)
{
    return Json{{"text", text}, {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}};
}

} // namespace

class TestEditableUserMessageBubble final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup() { m_env.tearDown(); }

    void actionsRow_data();
    void actionsRow();
    void canEditIsAskedAgainOnEveryChange();
    void keysInTheEditor();
    void everyEditStartsFromTheMessage();
    void failedEditKeepsTheEditorAndText();
    void secondSendWhileSendingIsIgnored();
    void newCopiesWhileEditingKeepTheUsersText();
    void hoverActionsShowWithoutMovingTheLayout();
    void destroyingARowWithAFocusedActionIsSafe_data();
    void destroyingARowWithAFocusedActionIsSafe();
    void copiedCheckIsTheAccentAfterTheFade();

private:
    // The conversation holds u1 ("q1") and its answer; the bubble shows u1.
    std::unique_ptr<EditableUserMessageBubble> openBubble(std::function<bool()> canEdit = {})
    {
        m_env.openConversation(
            Json::array({messageJson("u1", "user", "q1", Timestamp::now()),
                         messageJson("r1", "assistant", "a1", Timestamp::now())}));
        if (!canEdit) {
            canEdit = [] { return true; };
        }
        auto bubble = std::make_unique<EditableUserMessageBubble>(
            m_env.chat->messages().first(), m_env.chat.get(), std::move(canEdit),
            bubbleLabel(QStringLiteral("q1")), QStringLiteral("9:41 AM"));
        bubble->resize(600, 200);
        bubble->show();
        return bubble;
    }

    Env m_env;
};

void TestEditableUserMessageBubble::actionsRow_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("canEdit");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("edit");
    QTest::newRow("own stored message") << "u1"
                                        << "q1" << true << true << true;
    QTest::newRow("blank text: no copy") << "u1"
                                         << " \n " << true << false << true;
    QTest::newRow("not editable: copy and time only") << "u1"
                                                      << "q1" << false << true << false;
    QTest::newRow("temporary id: no edit") << "temp-user-1718000000000"
                                           << "q1" << true << true << false;
}

void TestEditableUserMessageBubble::actionsRow()
{
    QFETCH(QString, id);
    QFETCH(QString, content);
    QFETCH(bool, canEdit);
    QFETCH(bool, copy);
    QFETCH(bool, edit);
    EditableUserMessageBubble bubble(
        userMessage(id, content), m_env.chat.get(), [canEdit] { return canEdit; },
        bubbleLabel(content), QStringLiteral("9:41 AM"));
    QWidget* row = bubble.hoverView()->actions();
    QVERIFY(row);
    QCOMPARE(row->findChildren<CopyMessageButton*>().size(), copy ? 1 : 0);
    QCOMPARE(row->findChildren<EditMessageButton*>().size(), edit ? 1 : 0);
    QCOMPARE(bubble.offersEdit(), edit);
    bool hasTime = false;
    for (QWidget* w : row->findChildren<QWidget*>()) {
        hasTime |= w->accessibleName() == QLatin1String("9:41 AM");
    }
    QVERIFY(hasTime);
    if (copy) {
        QCOMPARE(row->findChild<CopyMessageButton*>()->accessibleName(),
                 QStringLiteral("Copy message"));
    }
}

void TestEditableUserMessageBubble::canEditIsAskedAgainOnEveryChange()
{
    bool allowed = true;
    auto bubble = openBubble([&allowed] { return allowed; });
    QVERIFY(bubble->offersEdit());
    bubble->startEdit();
    allowed = false;
    Q_EMIT m_env.chat->changed();
    QVERIFY(!bubble->offersEdit());
    QVERIFY(bubble->hoverView()->actions()->findChildren<EditMessageButton*>().isEmpty());
    // The open edit survives the update.
    QVERIFY(bubble->isEditing());
    bubble->cancelEdit();
    allowed = true;
    Q_EMIT m_env.chat->changed();
    QCOMPARE(bubble->hoverView()->actions()->findChildren<EditMessageButton*>().size(), 1);
}

void TestEditableUserMessageBubble::keysInTheEditor()
{
    m_env.fake().on("POST", QStringLiteral("/conversations/c-1/messages/*"),
                    FakeService::Reply::json(truncated()));
    m_env.fake().on("POST", kEditableUserMessageBubbleRespond,
                    streamOf({tokenEvent("new answer")}));
    auto bubble = openBubble();
    QVERIFY(QTest::qWaitForWindowActive(bubble.get()));
    // The pencil opens the editor, which takes the focus.
    QTest::mouseClick(bubble->hoverView()->actions()->findChild<EditMessageButton*>(),
                      Qt::LeftButton);
    QVERIFY(bubble->isEditing());
    QVERIFY(!bubble->hoverView()->isVisible());
    ComposerTextEdit* field = bubble->editorField();
    QCOMPARE(field->accessibleName(), QStringLiteral("Edit message"));
    QTRY_VERIFY(field->hasFocus());

    // Shift+Enter is a line break; Escape cancels without sending.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("more"));
    QCOMPARE(bubble->controller()->text(), QStringLiteral("q1\nmore"));
    QVERIFY(bubble->isEditing());
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!bubble->isEditing());
    QVERIFY(bubble->hoverView()->isVisible());
    QCOMPARE(m_env.fake().count("POST", kTruncate), 0);

    // A blank text is never sent.
    bubble->startEdit();
    bubble->controller()->setText(QStringLiteral("   "));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(bubble->isEditing());
    QCOMPARE(m_env.fake().count("POST", kTruncate), 0);

    // Enter alone sends the trimmed text; the editor closes once the new turn started.
    bubble->controller()->setText(QStringLiteral("  q1 edited "));
    QPointer<EditableUserMessageBubble> alive(bubble.get());
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!bubble->isSubmitting(), 3000);
    QVERIFY(!bubble->isEditing());
    QCOMPARE(m_env.fake().count("POST", kTruncate), 1);
    QCOMPARE(QString::fromStdString(m_env.turnBody().at("command").get<std::string>()),
             QStringLiteral("q1 edited"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_env.chat->isStreaming(), 3000);
}

void TestEditableUserMessageBubble::everyEditStartsFromTheMessage()
{
    auto bubble = openBubble();
    bubble->startEdit();
    bubble->controller()->setText(QStringLiteral("abandoned"));
    bubble->cancelEdit();
    // Cancelling keeps the abandoned text until the next edit resets it.
    QCOMPARE(bubble->controller()->text(), QStringLiteral("abandoned"));
    bubble->startEdit();
    QCOMPARE(bubble->controller()->text(), QStringLiteral("q1"));
    QCOMPARE(bubble->editorField()->toPlainText(), QStringLiteral("q1"));
}

void TestEditableUserMessageBubble::failedEditKeepsTheEditorAndText()
{
    m_env.fake().on(
        "POST", QStringLiteral("/conversations/c-1/messages/*"),
        FakeService::Reply::bytes("{\"error\":\"Too old to edit\"}", 422, "application/json"));
    auto bubble = openBubble();
    bubble->startEdit();
    bubble->controller()->setText(QStringLiteral("my rewrite"));
    QTest::mouseClick(bubble->editor()->findChild<PrimaryButton*>(), Qt::LeftButton);
    QVERIFY(bubble->isSubmitting());
    QTRY_VERIFY_WITH_TIMEOUT(!bubble->isSubmitting(), 3000);
    QVERIFY(bubble->isEditing());
    QVERIFY(bubble->editor()->isVisible());
    QCOMPARE(bubble->controller()->text(), QStringLiteral("my rewrite"));
    QCOMPARE(bubble->editorField()->toPlainText(), QStringLiteral("my rewrite"));
    QVERIFY(bubble->editorField()->isEnabled());
    QCOMPARE(m_env.chat->error(), std::optional<QString>(QStringLiteral("Too old to edit")));
    QCOMPARE(m_env.fake().count("POST", kEditableUserMessageBubbleRespond), 0);
}

void TestEditableUserMessageBubble::secondSendWhileSendingIsIgnored()
{
    FakeService::Reply slow =
        FakeService::Reply::bytes("{\"error\":\"busy\"}", 500, "application/json");
    slow.delay = std::chrono::milliseconds(400);
    m_env.fake().on("POST", QStringLiteral("/conversations/c-1/messages/*"), slow);
    auto bubble = openBubble();
    bubble->startEdit();
    bubble->controller()->setText(QStringLiteral("once"));
    auto* send = bubble->editor()->findChild<PrimaryButton*>();
    auto* cancel = bubble->editor()->findChild<TextActionButton*>();
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(bubble->isSubmitting());
    // Send, Enter, Cancel and Escape are all ignored while the edit is on its way.
    QVERIFY(!send->isEnabled());
    QVERIFY(!cancel->isEnabled());
    QVERIFY(!bubble->editorField()->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
    bubble->cancelEdit();
    TestAwait::awaitTask(bubble->submit());
    QVERIFY(bubble->isEditing());
    QTRY_VERIFY_WITH_TIMEOUT(!bubble->isSubmitting(), 3000);
    QCOMPARE(m_env.fake().count("POST", kTruncate), 1);
    QVERIFY(send->isEnabled());
    QVERIFY(cancel->isEnabled());
}

void TestEditableUserMessageBubble::newCopiesWhileEditingKeepTheUsersText()
{
    auto bubble = openBubble();
    bubble->startEdit();
    bubble->controller()->setText(QStringLiteral("typing…"));
    bubble->setMessage(userMessage(QStringLiteral("u1"), QStringLiteral("q1 from server")));
    QCOMPARE(bubble->controller()->text(), QStringLiteral("typing…"));
    bubble->cancelEdit();
    bubble->setMessage(userMessage(QStringLiteral("u1"), QStringLiteral("q1 again")));
    QCOMPARE(bubble->controller()->text(), QStringLiteral("q1 again"));
}

void TestEditableUserMessageBubble::hoverActionsShowWithoutMovingTheLayout()
{
    int taps = 0;
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    auto* edit = new EditMessageButton([&taps] { ++taps; });
    row->addWidget(edit);
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    // The keyboard focus stays out of the row (focus inside it shows the row too).
    auto* field = new QLineEdit;
    column->addWidget(field);
    auto* hover =
        new MessageHoverActions(bubbleLabel(QStringLiteral("hello")), actions, Qt::AlignRight);
    column->addWidget(hover);
    column->addWidget(bubbleLabel(QStringLiteral("next message")));
    host.resize(400, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    field->setFocus();
    QCOMPARE(hover->actionsOpacity(), 0.0);
    const QRect childAt = hover->child()->geometry();
    const QRect nextAt = column->itemAt(2)->geometry();
    // Hidden, the row takes no clicks: they fall through to the message.
    QCOMPARE(host.childAt(edit->mapTo(&host, edit->rect().center())), hover);
    QTest::mouseClick(&host, Qt::LeftButton, {}, edit->mapTo(&host, edit->rect().center()));
    QCOMPARE(taps, 0);

    hover->setHoveringForTest(true);
    QTRY_COMPARE_WITH_TIMEOUT(hover->actionsOpacity(), 1.0, 1000);
    QCOMPARE(host.childAt(edit->mapTo(&host, edit->rect().center())), edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(taps, 1);
    QCOMPARE(hover->child()->geometry(), childAt);
    QCOMPARE(column->itemAt(2)->geometry(), nextAt);
    // The message is right-aligned, its actions under it.
    QCOMPARE(hover->child()->geometry().right(), hover->rect().right());
    QCOMPARE(actions->geometry().right(), hover->rect().right());

    hover->setHoveringForTest(false);
    QTRY_COMPARE_WITH_TIMEOUT(hover->actionsOpacity(), 0.0, 1000);
    QCOMPARE(column->itemAt(2)->geometry(), nextAt);

    // Tabbing onto an action shows the row as the pointer does.
    edit->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(hover->actionsOpacity(), 1.0, 1000);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(taps, 2);
}

void TestEditableUserMessageBubble::destroyingARowWithAFocusedActionIsSafe_data()
{
    QTest::addColumn<bool>("wholeWindow");
    QTest::newRow("the row alone") << false;
    QTest::newRow("the window around it") << true;
}

void TestEditableUserMessageBubble::destroyingARowWithAFocusedActionIsSafe()
{
    // A focused action moves the focus while it is destroyed with its row; the row must not
    // react to that once it is being torn down.
    QFETCH(bool, wholeWindow);
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    auto* edit = new EditMessageButton([] {});
    row->addWidget(edit);
    auto* hover =
        new MessageHoverActions(bubbleLabel(QStringLiteral("hello")), actions, Qt::AlignRight);
    column->addWidget(hover);
    column->addWidget(new QLineEdit);
    host->resize(400, 300);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host));
    QApplication::setActiveWindow(host);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(hover->actionsOpacity(), 1.0, 1000);
    if (wholeWindow) {
        delete host;
        return;
    }
    delete hover;
    QVERIFY(!QApplication::focusWidget() || host->isAncestorOf(QApplication::focusWidget()));
    delete host;
}

void TestEditableUserMessageBubble::copiedCheckIsTheAccentAfterTheFade()
{
    CopyMessageButton copy(QStringLiteral("Menu prices rose 4%"));
    copy.resize(copy.sizeHint());
    copy.show();
    QVERIFY(QTest::qWaitForWindowExposed(&copy));
    auto* fade = copy.findChild<CopyIconCrossFade*>();
    QVERIFY(fade);
    const auto countAccent = [&copy] {
        const QImage image = copy.grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The accent is blue; the copy icon and the washes are grey.
                n += c.blue() - c.red() > 40;
            }
        }
        return n;
    };
    QCOMPARE(countAccent(), 0);
    copy.copy();
    QTRY_COMPARE_WITH_TIMEOUT(fade->progress(), 1.0, 1000);
    QVERIFY(countAccent() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(fade->progress(), 0.0, 2500);
    QVERIFY(!copy.isCopied());
    QCOMPARE(countAccent(), 0);
}

KELD_TEST(TestEditableUserMessageBubble);
#include "tst_editable_user_message_bubble.moc"
