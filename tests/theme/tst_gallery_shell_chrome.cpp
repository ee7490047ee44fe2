#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"
#include "animation_clock.h"

#include "models/session_context.h"
#include "services/stores/preferences_store.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/root_state_holders.h"
#include "state/team_context_view_model.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/desktop_main_pane_top_bar.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/shell/page_chrome_registry.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/shell_top_bar_mounted.h"
#include "theme/ui/shell/team_pill.h"
#include "theme/ui/shell/team_switcher_popup.h"
#include "theme/ui/shell/windows_caption_overlay.h"
#include "theme/ui/shell/windows_menu_buttons.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

QList<SessionTeamMembership> galleryTeams()
{
    const auto perms = std::make_shared<const TeamMemberPermissions>(
        TeamMemberPermissions::Flags{.aiChat = true, .taskView = true});
    return {
        SessionTeamMembership({.leaderId = QStringLiteral("L1"),
                               .leaderName = QStringLiteral("Tara Hill"),
                               .leaderEmail = QStringLiteral("tara@hillstudio.io"),
                               .role = QStringLiteral("ADMIN"),
                               .permissions = perms}),
        SessionTeamMembership({.leaderId = QStringLiteral("L2"),
                               .leaderName = QStringLiteral("Ben Odegaard"),
                               .leaderEmail = QStringLiteral("ben@acme-logistics.org"),
                               .role = QStringLiteral("MEMBER"),
                               .permissions = perms}),
        SessionTeamMembership({.leaderId = QStringLiteral("L3"),
                               .leaderName = QStringLiteral("Cleo Marsh"),
                               .leaderEmail = QStringLiteral("cleo@eggs.io"),
                               .role = QStringLiteral("VIEWER"),
                               .permissions = perms}),
    };
}

SessionContext gallerySession()
{
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    fields.teamMemberships = std::make_shared<const SessionContext::Memberships>(galleryTeams());
    return SessionContext(std::move(fields));
}

// A strip standing in for the onboarding pages' progress and ingestion strips.
QWidget* sampleStrip(const QString& text, bool card)
{
    auto* box = new QWidget;
    auto* row = new QVBoxLayout(box);
    row->setContentsMargins(card ? 16 : 24, 10, 16, 10);
    row->addWidget(new StyledTextLabel(text, AppTheme::labelMedium, &AppTheme::txtSecondary));
    box->setMinimumWidth(card ? 320 : 0);
    return box;
}

// A window as the application has it: the overlay host, the caption overlay around the page.
struct ChromeWindow {
    Gallery::Backdrop root;
    OverlayHost* host = new OverlayHost;
    WindowsCaptionOverlay* overlay = nullptr;

    ChromeWindow(QWidget* page, QSize size, bool dark)
    {
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        overlay = new WindowsCaptionOverlay(page);
        host->setPage(overlay);
        Gallery::applyLook(&root, dark, 1.0);
        root.resize(size);
        root.show();
    }
};

} // namespace

class TestGalleryShellChrome final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RootStateHolders> m_holders;
    PageChromeRegistry::Handle m_chrome;

    // The shell's top bar over an empty page, for the dashboard-like "Goals" page.
    QWidget* shellPage()
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* bar = new DesktopMainPaneTopBar;
        bar->attach(nullptr, m_holders.get());
        column->addWidget(bar);
        column->addStretch(1);
        return page;
    }

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        AppFonts::ensureLoaded();
        PageChromeRegistry::resetForTesting();
        TeamContextViewModel::setSessionSourceForTesting([] { return gallerySession(); });
        DesktopMainPaneTopBar::setSessionSourceForTesting([] { return gallerySession(); });
        DesktopMainPaneTopBar::setCanPopForTesting([] { return true; });
        m_holders = std::make_unique<RootStateHolders>();
        TestAwait::awaitTask(
            m_holders->teamContext().setCurrentTeam(QStringLiteral("L1"), galleryTeams().first()));
        m_holders->artifactPanel().setActiveConversation(QStringLiteral("c-1"));
        m_holders->artifactPanel().open(QStringLiteral("a-1"));
        PageChrome chrome;
        chrome.title = QStringLiteral("Goals");
        chrome.actions = PageChrome::makeActions({[](QWidget* parent) -> QWidget* {
            return new TopBarIconButton(
                AppIcons::plus, QStringLiteral("New goal"), [] {}, parent);
        }});
        m_chrome = PageChromeRegistry::push(chrome);
    }

    void cleanup()
    {
        PageChromeRegistry::pop(m_chrome);
        DesktopMainPaneTopBar::setSessionSourceForTesting({});
        DesktopMainPaneTopBar::setCanPopForTesting({});
        TeamContextViewModel::setSessionSourceForTesting({});
        m_holders.reset();
        ShellTopBarMounted::instance().setValue(false);
        m_dir.reset();
    }

    void topBar_data() { Gallery::addLookRows(); }
    void topBar()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("the shell's chrome does not zoom");
        }
        ChromeWindow window(shellPage(), {1280, 120}, dark);
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        auto* bar = window.root.findChild<DesktopMainPaneTopBar*>();
        QTRY_VERIFY(bar->teamPill()->isVisible());
        Gallery::hover(window.overlay->closeButton());
        const QString path = Gallery::save(
            &window.root, QStringLiteral("shell_top_bar_") + Gallery::tag(dark, 1), {1280, 120});
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void switcherAndMenus_data() { Gallery::addLookRows(); }
    void switcherAndMenus()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("the shell's chrome does not zoom");
        }
        for (const QString& what : {QStringLiteral("switcher"), QStringLiteral("file_menu"),
                                    QStringLiteral("view_menu")}) {
            ChromeWindow window(shellPage(), {1280, 560}, dark);
            QVERIFY(QTest::qWaitForWindowExposed(&window.root));
            auto* bar = window.root.findChild<DesktopMainPaneTopBar*>();
            QTRY_VERIFY(bar->teamPill()->isVisible());
            auto* menus = window.root.findChild<WindowsMenuButtons*>();
            if (what == u"switcher") {
                QVERIFY(showTeamSwitcherPopup(bar->teamPill(), galleryTeams(),
                                              &m_holders->teamContext()));
            } else if (what == u"file_menu") {
                QVERIFY(!menus->openFileMenu().isDismissed());
                Gallery::hover(menus->fileLabel());
            } else {
                QVERIFY(!menus->openViewMenu().isDismissed());
                Gallery::hover(menus->viewLabel());
            }
            AnimationClock::finishRunning();
            const QString path = Gallery::save(
                &window.root, QStringLiteral("shell_%1_%2").arg(what, Gallery::tag(dark, 1)),
                {1280, 560});
            QVERIFY(QFileInfo(path).size() > 0);
        }
    }

    void onboardingChrome_data() { Gallery::addLookRows(); }
    void onboardingChrome()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("the onboarding frame does not zoom");
        }
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(48, 32, 48, 32);
        column->addWidget(new StyledTextLabel(QStringLiteral("Tell me about your business"),
                                              AppTheme::headlineSmall, &AppTheme::txtPrimary));
        column->addStretch(1);
        auto* shell = new OnboardingChromeShell(
            {.body = body,
             .progressStrip = sampleStrip(QStringLiteral("Setup progress · 2 of 7"), false),
             .ingestionStrip = sampleStrip(QStringLiteral("What I am learning · LinkedIn"), true),
             .showBack = true,
             .showSkip = true,
             .theme = &m_holders->theme()});
        ChromeWindow window(shell, {1100, 640}, dark);
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        QTRY_VERIFY(shell->ingestionFloats());
        const QString path = Gallery::save(
            &window.root, QStringLiteral("onboarding_chrome_") + Gallery::tag(dark, 1),
            {1100, 640});
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

KELD_TEST(TestGalleryShellChrome);
#include "tst_gallery_shell_chrome.moc"
