#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "state/chat_test_support.h"

#include "support/gallery_support.h"
#include "support/screenshot.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "utils/text_controller.h"
#include "widgets/chat/chat_box_decoration.h"
#include "widgets/chat/chat_interrupt_card.h"
#include "widgets/chat/composer_text_edit.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/editable_user_message_bubble.h"
#include "widgets/chat/message_hover_actions.h"
#include "widgets/chat/question_card_message.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

using namespace ChatTestSupport;

namespace {

// A stand-in for the builder's user bubble.
QWidget* userBubble(const QString& text)
{
    auto* box =
        new DecoratedTapSurface(Qt::Vertical, QMarginsF(14, 10, 14, 10), [](const QWidget* w) {
            return ChatBoxDecoration::make(w, AppTheme::chatBubbleUser(w), AppTheme::bdrHairline(w),
                                           CornerRadii::all(16), ChatBoxDecoration::Shadow::none);
        });
    box->box()->addWidget(new ClampedTextLabel(text, AppTheme::bodyMedium, AppTheme::txtPrimary));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

Json question(const char* id, const char* interruptId, Json payload)
{
    return Json{{"id", id},
                {"conversationId", "c-1"},
                {"content", ""},
                {"direction", "INBOUND"},
                {"messageType", "interrupt"},
                {"metadata",
                 {{"type", "interrupt"},
                  {"interruptId", interruptId},
                  {"interruptStatus", "PENDING"},
                  {"payloadKind", "question-card-v1"},
                  {"payload", std::move(payload)}}},
                {"createdAt", Timestamp::now().toUtc().toIso8601().toStdString()}};
}

QWidget* column(QVBoxLayout*& layout)
{
    auto* w = new QWidget;
    layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return w;
}

} // namespace

class TestChatCardsGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup() { m_env.tearDown(); }
    void chatCards_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void chatCards();

private:
    Env m_env;
};

void TestChatCardsGallery::chatCards()
{
    QFETCH(bool, dark);
    const Json radio{{"question", "Which day should the set lunch start?"},
                     {"kind", "radio"},
                     {"options", Json::array({{{"value", "mon"}, {"label", "Monday"}},
                                              {{"value", "tue"}, {"label", "Tuesday"}},
                                              {{"value", "wed"}, {"label", "Wednesday"}}})},
                     {"allowFreeText", true}};
    const Json multi{{"question", "Which channels should announce it?"},
                     {"kind", "multi_select"},
                     {"options", Json::array({{{"value", "ig"}, {"label", "Instagram"}},
                                              {{"value", "mail"}, {"label", "Newsletter"}},
                                              {{"value", "web"}, {"label", "Website banner"}}})},
                     {"minSelections", 1},
                     {"maxSelections", 2}};
    m_env.fake().on("GET", QStringLiteral("/conversation/c-1/run-status"),
                    FakeService::Reply::json(Json{{"data", {{"active", false}}}}));
    m_env.openConversation(Json::array(
        {messageJson("u1", "user", "Plan a weekday set lunch and tell me what you need.",
                     Timestamp::now()),
         question("q-radio", "int-r", radio), question("q-multi", "int-m", multi)}));
    const QList<Message> messages = m_env.chat->messages();

    auto page = std::make_unique<Gallery::Backdrop>();
    Gallery::applyLook(page.get(), dark, 1.0);
    auto* columns = new QHBoxLayout(page.get());
    columns->setContentsMargins(28, 24, 28, 24);
    columns->setSpacing(28);

    QVBoxLayout* left = nullptr;
    QWidget* leftColumn = column(left);
    leftColumn->setFixedWidth(520);
    left->addWidget(new ElegantSectionLabel(QStringLiteral("User message, pointer over it")));
    auto* hovered = new EditableUserMessageBubble(
        messages.at(0), m_env.chat.get(), [] { return true; }, userBubble(messages.at(0).content()),
        QStringLiteral("9:41 AM"));
    left->addWidget(hovered);
    left->addWidget(
        new ElegantSectionLabel(QStringLiteral("Another person's message (no edit), copied")));
    auto* other = new EditableUserMessageBubble(
        messages.at(0), m_env.chat.get(), [] { return false; },
        userBubble(QStringLiteral("Lunch menu is attached.")), QStringLiteral("Maria · 9:43 AM"));
    left->addWidget(other);
    left->addWidget(new ElegantSectionLabel(QStringLiteral("Editing")));
    auto* editing = new EditableUserMessageBubble(
        messages.at(0), m_env.chat.get(), [] { return true; }, userBubble(messages.at(0).content()),
        QStringLiteral("9:41 AM"));
    left->addWidget(editing);
    left->addWidget(new ElegantSectionLabel(QStringLiteral("Approval needed")));
    left->addWidget(new ChatInterruptCard(
        QStringLiteral("Send the **spring set lunch** announcement to 1,240 newsletter "
                       "subscribers now?"),
        QStringLiteral("int-a"), [](const QString&, const QString&) {}));
    left->addStretch(1);
    columns->addWidget(leftColumn);

    QVBoxLayout* right = nullptr;
    QWidget* rightColumn = column(right);
    rightColumn->setFixedWidth(520);
    right->addWidget(new ElegantSectionLabel(QStringLiteral("Question: one pick")));
    // Without a service: never dimmed.
    right->addWidget(new QuestionCardMessage(messages.at(1), nullptr));
    right->addWidget(new ElegantSectionLabel(
        QStringLiteral("Question: several picks, dimmed while another turn streams")));
    auto* dimmed = new QuestionCardMessage(messages.at(2), m_env.chat.get());
    right->addWidget(dimmed);
    right->addWidget(new QuestionCardMessage(
        Message::fromJson(question("q-bad", "int-b", Json::array())), m_env.chat.get()));
    right->addStretch(1);
    columns->addWidget(rightColumn);

    const QSize size(1124, 1000);
    page->resize(size);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    hovered->hoverView()->setHoveringForTest(true);
    other->hoverView()->setHoveringForTest(true);
    other->hoverView()->actions()->findChild<CopyMessageButton*>()->copy();
    editing->startEdit();
    editing->editorField()->insertPlainText(QStringLiteral(" Keep it under 40 minutes."));

    // Another turn streams while the picture is taken: the multi-select dims. The stream stays
    // open after its first event until the turn is stopped.
    const QByteArray meta = sse(Json{{"type", "meta"}, {"conversationId", "c-1"}});
    m_env.fake().on("POST", QStringLiteral("/conversation/respond"),
                    FakeService::Reply::stream({{meta}}, 200, "text/event-stream")
                        .withCutAfter(meta.size(), FakeService::Cut::hang));
    QVERIFY(TestAwait::awaitTask(m_env.chat->sendMessage(QStringLiteral("another turn"))));
    QVERIFY(dimmed->isBusy());
    QVERIFY(SettleWait::finished(page.get()));
    QVERIFY(m_env.chat->isStreaming());
    const QString file =
        Screenshot::save(page.get(), QStringLiteral("chat_cards_") + (dark ? "dark" : "light"),
                         size, Gallery::folder());
    fprintf(stderr, "%s\n", qPrintable(file));
    QVERIFY(QFileInfo::exists(file));
    TestAwait::awaitTask(m_env.chat->stopGeneration());
    QTRY_VERIFY_WITH_TIMEOUT(!m_env.chat->isStreaming(), 4000);
}

KELD_TEST(TestChatCardsGallery);
#include "tst_chat_cards_gallery.moc"
