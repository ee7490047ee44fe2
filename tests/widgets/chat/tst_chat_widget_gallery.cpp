#include "state/chat_test_support.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "pages/conversations/conversation_detail_page.h"
#include "services/streams/speech_service.h"
#include "state/floating_composer_session.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/conversations/conversation_view.h"

#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;
using namespace Qt::Literals::StringLiterals;

namespace {

const QSize kSize(1000, 760);

Json at(int minutesAgo)
{
    return Timestamp::fromQDateTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo))
        .toUtc()
        .toIso8601()
        .toStdString();
}

Json withTime(Json message, int minutesAgo)
{
    message["createdAt"] = at(minutesAgo);
    return message;
}

Json replyConversation()
{
    Json reply = messageJson(
        u"a1"_s, u"assistant"_s,
        u"Covers are up **12%** at Harbour this month, mostly on Thursday and Friday evenings.\n\n"
        u"1. Harbour: 1,240 covers\n2. Old Town: 1,105 covers\n3. Riverside: 980 covers\n\n"
        u"Shall I draft a note to the site managers?"_s,
        Timestamp::now(),
        Json{{"suggestedPrompts",
              Json::array({"Draft the note", "Compare with last year", "Show the weekly trend"})}});
    return Json::array(
        {withTime(messageJson(u"u1"_s, u"user"_s, u"How did our covers do this month?"_s,
                              Timestamp::now()),
                  6),
         withTime(std::move(reply), 5)});
}

Json interruptRun()
{
    const auto interrupt = [](const char* id, const char* text, const char* status, int ago) {
        Json message =
            messageJson(QString::fromLatin1(id), u"assistant"_s, QString::fromLatin1(text),
                        Timestamp::now(), Json{{"type", "interrupt"}, {"interruptStatus", status}});
        message["messageType"] = "interrupt";
        return withTime(std::move(message), ago);
    };
    return Json::array(
        {withTime(messageJson(u"u1"_s, u"user"_s, u"Post the launch update and tell the team."_s,
                              Timestamp::now()),
                  8),
         interrupt("i1", "Post the launch update to the company page?", "PENDING", 7),
         interrupt("i2", "Send the launch brief to the kitchen team?", "PENDING", 7)});
}

} // namespace

class TestChatWidgetGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup()
    {
        m_root.reset();
        m_env.tearDown();
    }

    void scenes_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("dark");
        for (const char* scene :
             {"new_chat", "reply", "error", "skeleton", "interrupt_run", "speech"}) {
            for (bool dark : {false, true}) {
                const QString name = QString::fromLatin1(scene) + (dark ? u"_dark"_s : u"_light"_s);
                QTest::newRow(qPrintable(name)) << QString::fromLatin1(scene) << dark;
            }
        }
    }
    void scenes()
    {
        QFETCH(QString, scene);
        QFETCH(bool, dark);
        FloatingComposerSession session;
        m_root = std::make_unique<Gallery::Backdrop>();
        Gallery::applyLook(m_root.get(), dark, 1.0);
        auto* layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        ChatWidget* chat = nullptr;
        // The state of the conversation the scene shows, for the scenes that load one.
        std::optional<ConversationView::State> shows;

        if (scene == u"new_chat"_s) {
            ConversationDetailPage::Options options;
            options.expanded = true;
            layout->addWidget(new ConversationDetailPage(std::move(options)));
        } else {
            ChatWidget::Options options;
            options.chatContext = ChatContext::general;
            options.hintText = u"Tell me what to do..."_s;
            options.presets = InteractionPreset::quickPresets();
            options.maxContentWidth = 920;
            if (scene == u"speech"_s) {
                options.chatContext = ChatContext::speech;
                // The page shows what its host hands it of the voice conversation.
                options.speech = {u"User: What's on my calendar today?\n"
                                  u"AI: Two meetings: the supplier call at ten and the tasting at "
                                  u"four.\nUser: Move the tasting to five."_s,
                                  SpeechState::listening};
            } else {
                options.conversationId = u"c-1"_s;
                const QString path = u"/conversations/c-1"_s;
                if (scene == u"reply"_s) {
                    m_env.serveConversation(replyConversation());
                    shows = ConversationView::State::transcript;
                } else if (scene == u"interrupt_run"_s) {
                    m_env.serveConversation(interruptRun());
                    shows = ConversationView::State::transcript;
                } else if (scene == u"error"_s) {
                    m_env.fake().on("GET", path,
                                    FakeService::Reply::json(Json{{"message", "down"}}, 500));
                    shows = ConversationView::State::error;
                } else {
                    // Answered long after the picture: the page still waits for it.
                    shows = ConversationView::State::skeleton;
                    FakeService::Reply slow =
                        FakeService::Reply::json(conversationJson(u"c-1"_s, replyConversation()));
                    slow.delay = std::chrono::milliseconds(2000);
                    m_env.fake().on("GET", path, slow);
                }
            }
            options.controller = std::make_unique<ChatController>();
            chat = new ChatWidget(std::move(options));
            layout->addWidget(chat);
        }
        m_root->resize(kSize);
        m_root->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
        if (shows) {
            const bool loads = *shows == ConversationView::State::skeleton;
            QTRY_VERIFY(chat->conversationView() && chat->conversationView()->state() == *shows &&
                        chat->chat()->isLoading() == loads);
        }
        QVERIFY(SettleWait::finished(m_root.get()));
        const QString name = u"chat_page_"_s + scene + (dark ? u"_dark"_s : u"_light"_s);
        const QString file = Gallery::save(m_root.get(), name, kSize);
        QVERIFY(QFileInfo::exists(file));
    }

private:
    Env m_env;
    std::unique_ptr<QWidget> m_root;
};

KELD_TEST(TestChatWidgetGallery);
#include "tst_chat_widget_gallery.moc"
