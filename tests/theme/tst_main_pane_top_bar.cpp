#include "support/replies_read.h"
#include "support/test_registry.h"

#include "support/scripted_router.h"

#include "services/tst_dio_client_support.h"

#include "config/brand_config.h"
#include "models/session_context.h"
#include "services/stores/preferences_store.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/location_router.h"
#include "state/navigation_sink.h"
#include "state/root_state_holders.h"
#include "state/shell_chrome_state.h"
#include "state/team_context_view_model.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/conversation_files_icon.h"
#include "theme/ui/shell/desktop_main_pane_top_bar.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_chrome_registry.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/shell_top_bar_mounted.h"
#include "theme/ui/shell/team_pill.h"
#include "theme/ui/shell/team_switcher_popup.h"
#include "theme/ui/shell/windows_menu_buttons.h"
#include "theme/ui/styled_text_label.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

SessionContext sessionWithTeams()
{
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    fields.teamMemberships =
        std::make_shared<const SessionContext::Memberships>(QList<SessionTeamMembership>{
            SessionTeamMembership(
                SessionTeamMembership::Fields{.leaderId = QStringLiteral("L1"),
                                              .leaderName = QStringLiteral("Tara Hill"),
                                              .leaderEmail = QStringLiteral("tara@hill.io")}),
            SessionTeamMembership(
                SessionTeamMembership::Fields{.leaderId = QStringLiteral("L2"),
                                              .leaderName = QStringLiteral("Ben Ode"),
                                              .leaderEmail = QStringLiteral("ben@acme.org")}),
        });
    return SessionContext(std::move(fields));
}

PageChrome::ActionFactory topBarAction(const QString& name)
{
    return [name](QWidget* parent) {
        auto* action = new QWidget(parent);
        action->setObjectName(name);
        action->setFixedSize(32, 32);
        return action;
    };
}

QStringList shownActionNames(const PageTopBar* bar)
{
    QStringList names;
    for (const QPointer<QWidget>& action : bar->actions()) {
        if (action && !action->isHidden()) {
            names.append(action->objectName());
        }
    }
    return names;
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(widget->width() / 2, widget->height() / 2));
}

// A window holding an overlay host whose page is the top bar.
struct MainPaneTopBarStage {
    QWidget window;
    OverlayHost* host = new OverlayHost;
    DesktopMainPaneTopBar* bar = new DesktopMainPaneTopBar;

    MainPaneTopBarStage(LocationRouter* router, RootStateHolders* holders)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(bar);
        column->addStretch(1);
        host->setPage(page);
        bar->attach(router, holders);
        window.resize(1280, 600);
        window.show();
    }
};

} // namespace

class TestMainPaneTopBar final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RootStateHolders> m_holders;
    ScriptedRouter m_router;
    QStringList m_navigations;
    bool m_canPop = false;
    QList<PageChromeRegistry::Handle> m_published;

    void publish(PageChrome chrome)
    {
        m_published.append(PageChromeRegistry::push(std::move(chrome)));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        PageChromeRegistry::resetForTesting();
        ShellChromeState::instance().setMiddleColumnCollapsed(false);
        m_holders = std::make_unique<RootStateHolders>();
        m_router.goTo(QStringLiteral("/dashboard"));
        m_canPop = false;
        DesktopMainPaneTopBar::setCanPopForTesting([this] { return m_canPop; });
        DesktopMainPaneTopBar::setSessionSourceForTesting(
            [] { return std::optional<SessionContext>(sessionWithTeams()); });
        m_navigations.clear();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_navigations.append(location); });
    }

    void cleanup()
    {
        for (const auto& handle : std::as_const(m_published)) {
            PageChromeRegistry::pop(handle);
        }
        m_published.clear();
        NavigationSink::instance().setHandler({});
        DesktopMainPaneTopBar::setCanPopForTesting({});
        DesktopMainPaneTopBar::setSessionSourceForTesting({});
        m_holders.reset();
        m_dir.reset();
    }

    void showsThePublishedChromeAfterTheFrame()
    {
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        PageTopBar* before = stage.bar->bar();
        QVERIFY(!before->titleLabel());
        PageChrome chrome;
        chrome.title = QStringLiteral("Goals");
        chrome.actions = PageChrome::makeActions({topBarAction(QStringLiteral("PageAction"))});
        publish(chrome);
        // Pages publish while they are being built: the bar changes on the next turn only.
        QCOMPARE(stage.bar->bar(), before);
        QTRY_VERIFY(stage.bar->bar() != before);
        PageTopBar* bar = stage.bar->bar();
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Goals | ") + BrandConfig::appName());
        QCOMPARE(shownActionNames(bar).first(), QStringLiteral("PageAction"));
        QVERIFY(qobject_cast<WindowsMenuButtons*>(bar->leading()));
        QCOMPARE(bar->leading()->width(), int(DesktopMainPaneTopBar::kMenusWidth));
        QVERIFY(qobject_cast<TeamPill*>(bar->center()));
        QCOMPARE(stage.bar->teamPill()->labelText(), QStringLiteral("Working for: "));
    }

    void backControl_data()
    {
        QTest::addColumn<std::optional<bool>>("showBack");
        QTest::addColumn<bool>("canPop");
        QTest::addColumn<bool>("ownBack");
        QTest::addColumn<bool>("shown");
        QTest::newRow("open, pushed page") << std::optional<bool>() << true << false << true;
        QTest::newRow("open, nothing to pop") << std::optional<bool>() << false << false << false;
        QTest::newRow("open, own back action") << std::optional<bool>() << false << true << true;
        QTest::newRow("asked for") << std::optional<bool>(true) << false << false << true;
        QTest::newRow("refused though the router can pop")
            << std::optional<bool>(false) << true << true << false;
    }
    void backControl()
    {
        QFETCH(std::optional<bool>, showBack);
        QFETCH(bool, canPop);
        QFETCH(bool, ownBack);
        QFETCH(bool, shown);
        m_canPop = canPop;
        int ownBacks = 0;
        PageChrome chrome;
        chrome.showBack = showBack;
        if (ownBack) {
            chrome.onBack = PageChrome::makeBack([&ownBacks] { ++ownBacks; });
        }
        publish(chrome);
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        PageBackButton* back = stage.bar->bar()->backButton();
        QCOMPARE(back != nullptr, shown);
        if (back) {
            QCOMPARE(back->fallbackRoute(), QStringLiteral("/dashboard"));
            QCOMPARE(back->hasOnBack(), ownBack);
        }
        if (back && ownBack) {
            click(back);
            QCOMPARE(ownBacks, 1);
        }
    }

    void shellActions_data()
    {
        QTest::addColumn<bool>("hideToggles");
        QTest::addColumn<bool>("artifactOpen");
        QTest::addColumn<QString>("conversation");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("toggles, no artifact, no conversation")
            << false << false << ""
            << QStringList{"PageAction", "MiddleColumnToggle", "ShellHelpAction"};
        QTest::newRow("an open artifact adds its toggle")
            << false << true << ""
            << QStringList{"PageAction", "MiddleColumnToggle", "OpenArtifactAction",
                           "ShellHelpAction"};
        QTest::newRow("a bound conversation shows its files slot")
            << false << false << "c-1"
            << QStringList{"PageAction", "ConversationFilesSlot", "MiddleColumnToggle",
                           "ShellHelpAction"};
        QTest::newRow("hidden toggles keep files and help")
            << true << true << "c-1"
            << QStringList{"PageAction", "ConversationFilesSlot", "ShellHelpAction"};
    }
    void shellActions()
    {
        QFETCH(bool, hideToggles);
        QFETCH(bool, artifactOpen);
        QFETCH(QString, conversation);
        QFETCH(QStringList, actions);
        ArtifactPanelController& panel = m_holders->artifactPanel();
        if (!conversation.isEmpty()) {
            panel.setActiveConversation(conversation);
        }
        if (artifactOpen) {
            panel.open(QStringLiteral("a-1"));
        }
        PageChrome chrome;
        chrome.hideShellToggles = hideToggles;
        chrome.actions = PageChrome::makeActions({topBarAction(QStringLiteral("PageAction"))});
        publish(chrome);
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        QCOMPARE(shownActionNames(stage.bar->bar()), actions);
    }

    void documentToggleFollowsThePanel()
    {
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        PageTopBar* bar = stage.bar->bar();
        auto* toggle = bar->findChild<QAbstractButton*>(QStringLiteral("OpenArtifactAction"));
        QVERIFY(toggle && toggle->isHidden());
        ArtifactPanelController& panel = m_holders->artifactPanel();
        panel.open(QStringLiteral("a-1"));
        // Appears in place: the bar itself is not rebuilt.
        QCOMPARE(stage.bar->bar(), bar);
        QVERIFY(!toggle->isHidden());
        QCOMPARE(toggle->toolTip(), QStringLiteral("Hide document panel"));
        QTRY_VERIFY(toggle->isVisible());
        click(toggle);
        QVERIFY(!panel.isVisible());
        QCOMPARE(toggle->toolTip(), QStringLiteral("Show document panel"));
    }

    void conversationListToggle()
    {
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        auto* toggle =
            stage.bar->bar()->findChild<QAbstractButton*>(QStringLiteral("MiddleColumnToggle"));
        QVERIFY(toggle);
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Hide conversation list"));
        QTRY_VERIFY(toggle->isVisible());
        click(toggle);
        QVERIFY(ShellChromeState::instance().middleColumnCollapsed());
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Show conversation list"));
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(!ShellChromeState::instance().middleColumnCollapsed());
    }

    void filesSlotIsKeyedByConversation()
    {
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        auto* slot = stage.bar->bar()->findChild<QWidget*>(QStringLiteral("ConversationFilesSlot"));
        QVERIFY(slot);
        ArtifactPanelController& panel = m_holders->artifactPanel();
        panel.setActiveConversation(QStringLiteral("c-1"));
        QPointer<ConversationFilesIcon> first = slot->findChild<ConversationFilesIcon*>();
        QVERIFY(first);
        QCOMPARE(first->objectName(), QStringLiteral("files-icon-c-1"));
        QCOMPARE(first->popupWidth(), DesktopMainPaneTopBar::kFilesPopupWidth);
        panel.setActiveConversation(QStringLiteral("c-2"));
        QVERIFY(!first);
        ConversationFilesIcon* second = slot->findChild<ConversationFilesIcon*>();
        QVERIFY(second);
        QCOMPARE(second->conversationId(), QStringLiteral("c-2"));
        panel.setActiveConversation(QString());
        QVERIFY(!slot->findChild<ConversationFilesIcon*>());
        QVERIFY(slot->isHidden());
    }

    // Moving from one conversation to the next: the next page binds the panel before the last
    // one hides and lets it go. The bar keeps the next conversation's files icon, which makes
    // room for itself once its files arrive.
    void filesIconSurvivesTheLastConversationLeaving()
    {
        DioTestSupport::Fixture fixture;
        fixture.setUp();
        QVERIFY(fixture.ok());
        const QString path = QStringLiteral("/conversations/c-9/artifacts");
        fixture.fake().on(
            "GET", path,
            FakeService::Reply::json(
                {{"artifacts",
                  {{{"artifactId", "a-1"}, {"kind", "pdf"}, {"fileName", "Board pack.pdf"}},
                   {{"artifactId", "a-2"}, {"kind", "deck"}, {"fileName", "Review.html"}}}}}));
        fixture.fake().on(
            "GET", QStringLiteral("/conversations/c-1/artifacts"),
            FakeService::Reply::json({{"artifacts", nlohmann::ordered_json::array()}}));
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        ArtifactPanelController& panel = m_holders->artifactPanel();
        panel.setActiveConversation(QStringLiteral("c-1"));
        panel.setActiveConversation(QStringLiteral("c-9"));
        panel.leaveConversation(QStringLiteral("c-1"));
        QCoreApplication::processEvents();
        QCOMPARE(panel.activeConversationId(), std::optional(QStringLiteral("c-9")));
        auto* icon = stage.bar->bar()->findChild<ConversationFilesIcon*>();
        QVERIFY(icon);
        QCOMPARE(icon->conversationId(), QStringLiteral("c-9"));
        QTRY_COMPARE(icon->files().size(), 2);
        QTRY_VERIFY(icon->button()->isVisible() && icon->button()->width() > 0);
        const QRect inBar(icon->button()->mapTo(stage.bar->bar(), QPoint(0, 0)),
                          icon->button()->size());
        QTRY_VERIFY(stage.bar->bar()->actionsRow()->geometry().contains(inBar));
        // Leaving the conversation that is still bound unbinds it.
        panel.leaveConversation(QStringLiteral("c-9"));
        QTRY_VERIFY(!stage.bar->bar()->findChild<ConversationFilesIcon*>());
        fixture.tearDown();
    }

    // A conversation's page publishes its chrome several times as it loads (title, actions):
    // every rebuild of the bar keeps the conversation's file list, read once while it stays
    // bound; another binding, or the counter the panel raises when a turn bound a file, reads
    // it again.
    void aBoundConversationReadsItsFilesOnce()
    {
        DioTestSupport::Fixture fixture;
        fixture.setUp();
        QVERIFY(fixture.ok());
        const QString path = QStringLiteral("/conversations/c-9/artifacts");
        fixture.fake().on(
            "GET", path,
            FakeService::Reply::json(
                {{"artifacts",
                  {{{"artifactId", "a-1"}, {"kind", "pdf"}, {"fileName", "Board pack.pdf"}}}}}));
        fixture.fake().on(
            "GET", QStringLiteral("/conversations/c-1/artifacts"),
            FakeService::Reply::json({{"artifacts", nlohmann::ordered_json::array()}}));
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        ArtifactPanelController& panel = m_holders->artifactPanel();
        panel.setActiveConversation(QStringLiteral("c-9"));
        for (const QString& title :
             {QStringLiteral("New conversation"), QStringLiteral("Board pack"),
              QStringLiteral("Board pack review")}) {
            PageTopBar* before = stage.bar->bar();
            PageChrome chrome;
            chrome.title = title;
            publish(chrome);
            QTRY_VERIFY(stage.bar->bar() != before);
            auto* icon = stage.bar->bar()->findChild<ConversationFilesIcon*>();
            QVERIFY(icon);
            QTRY_COMPARE(icon->files().size(), 1);
        }
        QVERIFY(TestAwait::repliesRead(fixture.fake()));
        QCOMPARE(fixture.fake().count("GET", path), 1);

        panel.bumpConversationArtifactsRefresh(QStringLiteral("c-9"));
        QTRY_COMPARE(fixture.fake().count("GET", path), 2);
        PageChrome again;
        again.title = QStringLiteral("Board pack, again");
        PageTopBar* before = stage.bar->bar();
        publish(again);
        QTRY_VERIFY(stage.bar->bar() != before);
        QTRY_COMPARE(stage.bar->bar()->findChild<ConversationFilesIcon*>()->files().size(), 1);
        QVERIFY(TestAwait::repliesRead(fixture.fake()));
        QCOMPARE(fixture.fake().count("GET", path), 2);

        panel.setActiveConversation(QStringLiteral("c-1"));
        panel.setActiveConversation(QStringLiteral("c-9"));
        QTRY_COMPARE(fixture.fake().count("GET", path), 3);
        fixture.tearDown();
    }

    void helpFollowsTheRoute_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("help");
        QTest::newRow("dashboard") << "/dashboard"
                                   << "/profile/help?topic=dashboard";
        QTest::newRow("child path") << "/goals/g-1"
                                    << "/profile/help?topic=goalsStrategy";
        QTest::newRow("query") << "/goals?tab=2"
                               << "/profile/help?topic=goalsStrategy";
        QTest::newRow("letters after a prefix") << "/goalsx"
                                                << "/profile/help";
        QTest::newRow("longer prefix first") << "/digests"
                                             << "/profile/help?topic=checkIns";
        QTest::newRow("shorter prefix") << "/digest/latest"
                                        << "/profile/help?topic=checkIns";
        QTest::newRow("provider under accounts") << "/settings/accounts/x"
                                                 << "/profile/help?topic=accounts";
        QTest::newRow("settings alone") << "/settings"
                                        << "/profile/help";
        QTest::newRow("no topic") << "/chat"
                                  << "/profile/help";
        QTest::newRow("root") << "/"
                              << "/profile/help";
    }
    void helpFollowsTheRoute()
    {
        QFETCH(QString, location);
        QFETCH(QString, help);
        m_router.goTo(location);
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        auto* button =
            stage.bar->bar()->findChild<QAbstractButton*>(QStringLiteral("ShellHelpAction"));
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Help"));
        QTRY_VERIFY(button->isVisible());
        click(button);
        QCOMPARE(m_navigations, QStringList{help});
    }

    void pillOpensTheSwitcherOnTheSessionMemberships()
    {
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        TeamPill* pill = stage.bar->teamPill();
        QVERIFY(pill && !pill->isEmpty());
        QTRY_VERIFY(pill->isVisible());
        click(pill);
        auto* entry = stage.host->topEntry(OverlayHost::Layer::popup);
        QVERIFY(entry);
        auto* popup = qobject_cast<TeamSwitcherPopup*>(entry->content());
        QVERIFY(popup);
        QCOMPARE(popup->listedLeaderIds(), (QStringList{"L1", "L2"}));
    }

    void mountedFlagFollowsTheBar()
    {
        ShellTopBarMounted& mounted = DesktopMainPaneTopBar::shellTopBarMounted();
        QVERIFY(!mounted.value());
        {
            MainPaneTopBarStage stage(&m_router, m_holders.get());
            QTRY_VERIFY(mounted.value());
            stage.bar->hide();
            QVERIFY(!mounted.value());
            stage.bar->show();
            QTRY_VERIFY(mounted.value());
        }
        QVERIFY(!mounted.value());
    }

    void aBarHiddenBeforeItsFrameDoesNotCount()
    {
        MainPaneTopBarStage stage(&m_router, m_holders.get());
        stage.bar->hide();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!DesktopMainPaneTopBar::shellTopBarMounted().value());
    }
};

KELD_TEST(TestMainPaneTopBar);
#include "tst_main_pane_top_bar.moc"
