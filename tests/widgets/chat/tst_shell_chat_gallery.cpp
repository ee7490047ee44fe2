#include "state/chat_test_support.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "services/stores/preferences_store.h"
#include "state/root_state_holders.h"
#include "state/shell_chrome_state.h"
#include "support/scripted_router.h"
#include "theme/app_fonts.h"
#include "theme/ui/desktop_shell_v2.h"
#include "theme/ui/overlay_host.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/composer/floating_composer_host.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;
using namespace Qt::Literals::StringLiterals;

namespace {

const QSize kShellChatSize(1500, 900);

Json shellChatConversation()
{
    const auto stamped = [](Json message, int minutesAgo) {
        message["createdAt"] =
            Timestamp::fromQDateTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo))
                .toUtc()
                .toIso8601()
                .toStdString();
        return message;
    };
    Json interrupt =
        messageJson(u"i1"_s, u"assistant"_s, u"Post the launch update to the company page?"_s,
                    Timestamp::now(), Json{{"type", "interrupt"}, {"interruptStatus", "PENDING"}});
    interrupt["messageType"] = "interrupt";
    return Json::array(
        {stamped(messageJson(u"u1"_s, u"user"_s, u"How did our covers do this month?"_s,
                             Timestamp::now()),
                 9),
         stamped(messageJson(u"a1"_s, u"assistant"_s,
                             u"Covers are up **12%** at Harbour this month.\n\n"
                             u"1. Harbour: 1,240 covers\n2. Old Town: 1,105 covers"_s,
                             Timestamp::now()),
                 8),
         stamped(messageJson(u"u2"_s, u"user"_s, u"Post the launch update and tell the team."_s,
                             Timestamp::now()),
                 7),
         stamped(std::move(interrupt), 6)});
}

} // namespace

// The whole frame with a conversation open and an approval waiting, light and dark: the
// screens to compare when the theme's colours move.
class TestShellChatGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_env.setUp());
        PreferencesStore::instance().reloadFrom(m_dir.filePath(u"prefs.json"_s));
        ShellChromeState::instance().setMiddleColumnCollapsed(false);
        ShellChromeState::instance().setConsoleVisible(false);
        m_holders = std::make_unique<RootStateHolders>();
    }
    void cleanup()
    {
        m_window.reset();
        m_holders.reset();
        m_env.tearDown();
    }

    void shellWithChat_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void shellWithChat()
    {
        QFETCH(bool, dark);
        AppFonts::ensureLoaded();
        m_env.serveConversation(shellChatConversation());
        ScriptedRouter router(u"/conversation/c-1"_s);
        m_window = std::make_unique<QWidget>();
        Gallery::applyLook(m_window.get(), dark, 1.0);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* host = new OverlayHost;
        layout->addWidget(host);
        ChatWidget::Options options;
        options.chatContext = ChatContext::general;
        options.conversationId = u"c-1"_s;
        options.maxContentWidth = 920;
        options.controller = std::make_unique<ChatController>();
        auto* chat = new ChatWidget(std::move(options));
        auto* shell = new DesktopShellV2(chat, new FloatingComposerHost({}));
        host->setPage(shell);
        shell->attach(&router, m_holders.get());
        m_window->resize(kShellChatSize);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(!chat->chat()->isLoading() && !chat->chat()->messages().isEmpty());
        QVERIFY(SettleWait::finished(m_window.get()));
        const QString file = Gallery::save(
            m_window.get(), u"shell_chat_approval_"_s + Gallery::tag(dark, 1.0), kShellChatSize);
        QVERIFY(QFileInfo(file).size() > 0);
        m_window.reset();
    }

private:
    Env m_env;
    QTemporaryDir m_dir;
    std::unique_ptr<RootStateHolders> m_holders;
    std::unique_ptr<QWidget> m_window;
};

KELD_TEST(TestShellChatGallery);
#include "tst_shell_chat_gallery.moc"
