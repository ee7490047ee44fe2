#include "state/chat_test_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "pages/desktop/compact_assistant_page.h"
#include "state/chat/chat_controller.h"
#include "state/chat/compact_assistant_controller.h"
#include "state/floating_composer_session.h"
#include "theme/ui/page_states.h"
#include "utils/text_controller.h"
#include "widgets/chat/chat_input_bar.h"
#include "widgets/composer/composer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCompactRespond = u"/conversation/respond"_s;

// `count` messages, the user's first, then taking turns.
QList<Message> compactExchange(int count)
{
    QList<Message> messages;
    for (int i = 1; i <= count; ++i) {
        messages.append(
            Message::fromJson(messageJson(u"m%1"_s.arg(i), i % 2 ? u"user"_s : u"assistant"_s,
                                          u"Message %1"_s.arg(i), Timestamp::now())));
    }
    return messages;
}

Json compactToken(const char* text)
{
    return Json{{"text", text}, {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}};
}

} // namespace

class TestCompactAssistantPage final : public QObject {
    Q_OBJECT

private:
    Env m_env;
    std::unique_ptr<FloatingComposerSession> m_session;
    std::unique_ptr<ChatController> m_attached;
    std::unique_ptr<QWidget> m_root;
    CompactAssistantPage* m_page = nullptr;
    int m_expands = 0;

    // The page in a 400 × 600 window; with `attach`, the session lends it m_attached.
    bool open(bool attach, bool dark = false)
    {
        m_session = std::make_unique<FloatingComposerSession>();
        if (attach) {
            m_attached = std::make_unique<ChatController>();
            m_session->attach(m_attached.get(), std::nullopt);
        }
        CompactAssistantController::Inputs inputs;
        inputs.session = m_session.get();
        inputs.makeChat = [] { return std::make_unique<ChatController>(); };
        inputs.exitCompact = [this] { ++m_expands; };
        m_root = std::make_unique<Gallery::Backdrop>();
        Gallery::applyLook(m_root.get(), dark, 1.0);
        auto* layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_page = new CompactAssistantPage(
            {.controller = std::make_unique<CompactAssistantController>(std::move(inputs))});
        layout->addWidget(m_page);
        m_root->resize(400, 600);
        m_root->show();
        if (!QTest::qWaitForWindowExposed(m_root.get())) {
            return false;
        }
        return QTest::qWaitFor([this] { return m_page->controller()->hasChat(); }, 2000);
    }

    ChatController* chat() const
    {
        return static_cast<ChatController*>(m_page->controller()->chat());
    }
    void showTranscript(int count) const
    {
        chat()->setTranscript(compactExchange(count));
        chat()->notifyListeners();
    }

private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup()
    {
        m_page = nullptr;
        m_root.reset();
        m_attached.reset();
        m_session.reset();
        m_expands = 0;
        m_env.tearDown();
    }

    void showsTheLatestExchange_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no messages: the hint") << 0 << QStringList();
        QTest::newRow("one message") << 1 << QStringList{u"user: Message 1"_s};
        QTest::newRow("two messages")
            << 2 << QStringList{u"user: Message 1"_s, u"assistant: Message 2"_s};
        QTest::newRow("five messages: the fourth and the fifth")
            << 5 << QStringList{u"assistant: Message 4"_s, u"user: Message 5"_s};
    }
    void showsTheLatestExchange()
    {
        QFETCH(int, count);
        QFETCH(QStringList, shown);
        QVERIFY(open(true));
        showTranscript(count);
        QCOMPARE(m_page->shownBubbles(), shown);
        const bool empty = count == 0;
        QCOMPARE(m_page->transcript()->phase(),
                 empty ? PageStates::Phase::empty : PageStates::Phase::content);
        if (empty) {
            auto* hint = m_page->findChild<QWidget*>(u"CompactTranscriptHint"_s);
            QVERIFY(hint && hint->isVisible());
        }
    }

    void followsTheChatAsItChanges()
    {
        QVERIFY(open(true));
        showTranscript(2);
        // A new turn: the exchange moves on, the user's turn now first.
        showTranscript(3);
        QCOMPARE(m_page->shownBubbles(),
                 (QStringList{u"assistant: Message 2"_s, u"user: Message 3"_s}));
        chat()->setTranscript({});
        chat()->notifyListeners();
        QCOMPARE(m_page->transcript()->phase(), PageStates::Phase::empty);
        showTranscript(1);
        QCOMPARE(m_page->shownBubbles(), QStringList{u"user: Message 1"_s});
    }

    void borrowsTheAttachedChatElseOwnsOne_data()
    {
        QTest::addColumn<bool>("attach");
        QTest::newRow("the floating composer's chat") << true;
        QTest::newRow("a chat of its own") << false;
    }
    void borrowsTheAttachedChatElseOwnsOne()
    {
        QFETCH(bool, attach);
        QVERIFY(open(attach));
        QCOMPARE(m_page->controller()->ownsChat(), !attach);
        QCOMPARE(m_page->controller()->chat() == m_attached.get(), attach);
        QPointer<LiveChat> used = m_page->controller()->chat();
        m_root.reset();
        m_page = nullptr;
        // A borrowed chat stays with the session; an own one goes with the page.
        QCOMPARE(used.isNull(), !attach);
    }

    void sendClearsOnlyWhatTheChatTook_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("reply"); // 0 a streamed reply, 1 a failure, 2 a reply still running
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("left");
        QTest::newRow("accepted: the field empties") << u"What is this?"_s << 0 << 1 << QString();
        QTest::newRow("refused by the service: the text stays")
            << u"What is this?"_s << 1 << 1 << u"What is this?"_s;
        QTest::newRow("a reply still streaming: the text stays")
            << u"What is this?"_s << 2 << 0 << u"What is this?"_s;
        QTest::newRow("only spaces: nothing is sent, nothing changes")
            << u"   "_s << 0 << 0 << u"   "_s;
    }
    void sendClearsOnlyWhatTheChatTook()
    {
        QFETCH(QString, typed);
        QFETCH(int, reply);
        QFETCH(int, posts);
        QFETCH(QString, left);
        if (reply == 1) {
            m_env.fake().on("POST", kCompactRespond,
                            FakeService::Reply::json(Json{{"error", "busy"}}, 500));
        } else {
            m_env.fake().on("POST", kCompactRespond, streamOf({compactToken("It is a chart.")}));
        }
        QVERIFY(open(false));
        if (reply == 2) {
            chat()->setPhase(ChatController::Phase::reasoning);
            QTRY_VERIFY(m_page->composer()->inputs().streaming);
        }
        m_page->textController()->setText(typed);
        ChatInputBar* bar = m_page->composer()->inputBar();
        QVERIFY(bar);
        bar->send();
        if (posts > 0) {
            QTRY_COMPARE(m_env.fake().count("POST", kCompactRespond), posts);
            QTRY_VERIFY(!chat()->isSending());
        }
        if (reply == 0 && posts == 1) {
            // The whole reply has been read: the send is long settled.
            QTRY_COMPARE(m_page->shownBubbles(),
                         (QStringList{u"user: What is this?"_s, u"assistant: It is a chart."_s}));
            QCOMPARE(m_env.turnBody().value("command", ""), "What is this?");
        }
        QTRY_COMPARE(m_page->textController()->text(), left);
        QCOMPARE(m_env.fake().count("POST", kCompactRespond), posts);
    }

    void aTextTypedWhileRefusedIsKept()
    {
        m_env.fake().on("POST", kCompactRespond,
                        FakeService::Reply::json(Json{{"error", "busy"}}, 500)
                            .withDelay(std::chrono::milliseconds(100)));
        QVERIFY(open(false));
        m_page->textController()->setText(u"First question"_s);
        m_page->composer()->inputBar()->send();
        m_page->textController()->setText(u"and more"_s);
        QTRY_COMPARE(m_page->textController()->text(), u"First question\nand more"_s);
    }

    void stripButtons()
    {
        QVERIFY(open(false));
        QCOMPARE(m_page->topStrip()->height(), int(CompactAssistantPage::kStripHeight));
        QCOMPARE(m_page->expandButton()->accessibleName(), u"Expand to full window"_s);
        QCOMPARE(m_page->expandButton()->toolTip(), u"Expand to full window"_s);
        QCOMPARE(m_page->closeButton()->accessibleName(), u"Close Quobel Keld"_s);
        QCOMPARE(m_page->expandButton()->size(), QSize(28, 28));
        QTest::mouseClick(m_page->expandButton(), Qt::LeftButton);
        QCOMPARE(m_expands, 1);
        // From the keyboard as well.
        m_page->expandButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_page->expandButton(), Qt::Key_Space);
        QCOMPARE(m_expands, 2);
    }

    // Ctrl+Shift+M, which made the window compact, brings the full window back from the
    // composer too, where the focus starts.
    void theCompactKeyExpandsFromTheComposer()
    {
        QVERIFY(open(false));
        m_root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_root.get()));
        QTRY_VERIFY(QApplication::focusWidget());
        QVERIFY(m_page->composer()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_expands, 1);
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("count");
        QTest::newRow("empty_light") << false << 0;
        QTest::newRow("empty_dark") << true << 0;
        QTest::newRow("exchange_light") << false << 2;
        QTest::newRow("exchange_dark") << true << 2;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(int, count);
        QVERIFY(open(true, dark));
        if (count > 0) {
            chat()->setTranscript(
                {Message::fromJson(messageJson(u"u1"_s, u"user"_s,
                                               u"What does this chart say about last week?"_s,
                                               Timestamp::now())),
                 Message::fromJson(messageJson(
                     u"a1"_s, u"assistant"_s,
                     u"Engagement rose 12% after Tuesday's post; replies doubled on Thursday."_s,
                     Timestamp::now()))});
            chat()->notifyListeners();
        }
        finishAnimations(m_root.get());
        const QString name = u"compact_assistant_"_s + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!Gallery::save(m_root.get(), name, QSize(400, 600)).isEmpty());
    }
};

KELD_TEST(TestCompactAssistantPage);
#include "tst_compact_assistant_page.moc"
