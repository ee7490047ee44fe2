#include "support/test_registry.h"
#include "animation_clock.h"

#include "services/engines/desktop_context_service.h"
#include "services/stores/preferences_store.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/root_state_holders.h"
#include "state/shell_chrome_state.h"
#include "state/zoom_provider.h"
#include "support/await_task.h"
#include "support/screenshot.h"
#include "support/scripted_router.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/app_drawer.h"
#include "theme/ui/desktop_shell_v2.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/animated_width_box.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/artifact_panel_slot.h"
#include "theme/ui/shell/desktop_main_pane_top_bar.h"
#include "theme/ui/shell/floating_status_chip_pill.h"
#include "theme/ui/shell/left_rail.h"
#include "theme/ui/shell/page_chrome_registry.h"
#include "theme/ui/shell/shell_main_pane.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "widgets/composer/floating_composer_host.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {
// A page with a heading and cards, drawn at the zoom of the pane around it.
class GalleryShellPage final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), AppTheme::bg(this));
        const auto px = [this](double v) { return ZoomScope::px(this, v); };
        p.setFont(ZoomScope::font(this, AppTheme::headlineLarge));
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(QPointF(px(40), px(56)), QStringLiteral("Tasks this week"));
        const double cardWidth = std::min(px(420), (width() - px(100)) / 2);
        for (int i = 0; i < 4; ++i) {
            const QRectF card(px(40) + (i % 2) * (cardWidth + px(20)), px(84) + (i / 2) * px(150),
                              cardWidth, px(130));
            AppTheme::cleanCardDecorationThemed(this).paint(p, card);
            const QFont title = ZoomScope::font(this, AppTheme::labelLarge);
            p.setFont(title);
            p.setPen(AppTheme::txtPrimary(this));
            const QRectF titleBox = card.adjusted(px(20), px(20), -px(20), -px(20));
            p.drawText(titleBox, Qt::TextSingleLine,
                       QFontMetrics(title).elidedText(QStringLiteral("Follow up with the venue"),
                                                      Qt::ElideRight, titleBox.width()));
            p.setFont(ZoomScope::font(this, AppTheme::bodySmall));
            p.setPen(AppTheme::txtSecondary(this));
            p.drawText(card.adjusted(px(20), px(52), -px(20), -px(20)), Qt::TextWordWrap,
                       QStringLiteral("Confirm the catering numbers and send the floor plan "
                                      "before Thursday."));
        }
    }
};

struct GalleryShellStage {
    QWidget window;
    OverlayHost* host = new OverlayHost;
    ScriptedRouter router;
    DesktopShellV2* shell = nullptr;

    GalleryShellStage(RootStateHolders* holders, bool dark, const QString& location, QSize size,
                      QWidget* page = nullptr)
        : router(location)
    {
        AppFonts::ensureLoaded();
        AppTheme::setScopeTheme(&window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        shell =
            new DesktopShellV2(page ? page : new GalleryShellPage, new FloatingComposerHost({}));
        host->setPage(shell);
        shell->attach(&router, holders);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

QString galleryFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../gallery");
}
} // namespace

class TestGalleryShell final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init();
    void cleanup();
    void frame_data();
    void frame();
    void narrowWithDrawer_data();
    void narrowWithDrawer();
    void pageFrame_data();
    void pageFrame();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<RootStateHolders> m_holders;
};

void TestGalleryShell::init()
{
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
    ShellChromeState::instance().setMiddleColumnCollapsed(false);
    ShellChromeState::instance().setConsoleVisible(false);
    m_holders = std::make_unique<RootStateHolders>();
}

void TestGalleryShell::cleanup()
{
    m_holders.reset();
    ShellChromeState::instance().setConsoleVisible(false);
    DesktopContextService::instance().setStatus(DesktopContextStatus::unavailable);
}

void TestGalleryShell::frame_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("console");
    QTest::addColumn<double>("zoom");
    QTest::newRow("light_1600_tasks") << false << 1600 << "/tasks" << false << false << 1.0;
    QTest::newRow("dark_1600_tasks") << true << 1600 << "/tasks" << false << false << 1.0;
    QTest::newRow("light_1000_panel") << false << 1000 << "/dashboard" << true << false << 1.0;
    QTest::newRow("dark_1000_panel") << true << 1000 << "/dashboard" << true << false << 1.0;
    QTest::newRow("light_1600_console")
        << false << 1600 << "/settings/theme" << true << true << 1.0;
    QTest::newRow("dark_1600_zoom150")
        << true << 1600 << "/conversation/c-1" << false << false << 1.5;
}

void TestGalleryShell::frame()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    QFETCH(QString, location);
    QFETCH(bool, panel);
    QFETCH(bool, console);
    QFETCH(double, zoom);
    GalleryShellStage stage(m_holders.get(), dark, location, QSize(width, 900));
    m_holders->zoom().setZoom(zoom);
    if (panel) {
        m_holders->artifactPanel().open(QStringLiteral("doc-1"));
    }
    if (console) {
        ShellChromeState::toggleConsole();
    }
    ArtifactPanelSlot* slot = stage.shell->artifactPanelSlot();
    const double panelWidth = panel ? slot->rules().width : 0;
    QTRY_COMPARE_WITH_TIMEOUT(slot->width(), int(std::lround(panelWidth)), 1000);
    // The measures of the frame.
    QCOMPARE(stage.shell->findChild<DesktopMainPaneTopBar*>()->height(), 52);
    QCOMPARE(stage.shell->findChild<LeftRail*>()->width(), 72);
    // Opening an artifact folds the middle column away.
    const bool folded = ShellChromeState::instance().middleColumnCollapsed();
    const int middle = stage.shell->middleColumn() && !folded ? 280 : 0;
    QTRY_COMPARE_WITH_TIMEOUT(stage.shell->middleColumnBox()->width(), middle, 1000);
    QCOMPARE(stage.shell->mainPane()->width(), width - 72 - middle - int(std::lround(panelWidth)));
    QCOMPARE(stage.shell->mainPane()->layoutSize().width(),
             stage.shell->mainPane()->width() / zoom);

    const QString name =
        QStringLiteral("shell_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const QString path = Screenshot::save(&stage.window, name, QSize(width, 900), galleryFolder());
    qInfo().noquote() << path;
    QVERIFY(QFileInfo(path).size() > 0);
}

void TestGalleryShell::narrowWithDrawer_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestGalleryShell::narrowWithDrawer()
{
    QFETCH(bool, dark);
    DesktopContextService::instance().setStatus(DesktopContextStatus::idle);
    GalleryShellStage stage(m_holders.get(), dark, QStringLiteral("/dashboard"), QSize(420, 860));
    QCOMPARE(stage.shell->frame(), DesktopShellV2::Frame::narrow);
    QVERIFY(stage.shell->mainPane()->pill()->isVisible());
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const QString plain = Screenshot::save(&stage.window, QStringLiteral("shell_narrow_") + tag,
                                           QSize(420, 860), galleryFolder());
    qInfo().noquote() << plain;

    AppDrawer::Environment environment;
    environment.go = [](const QString&) {};
    auto task = openAppDrawer(stage.shell, environment);
    auto* drawer = stage.host->findChild<AppDrawer*>();
    QVERIFY(drawer);
    QTRY_COMPARE_WITH_TIMEOUT(drawer->slide(), 1.0, 2000);
    QCOMPARE(drawer->width(), 304);
    const QString path = Screenshot::save(&stage.window, QStringLiteral("shell_drawer_") + tag,
                                          QSize(420, 860), galleryFolder());
    qInfo().noquote() << path;
    QVERIFY(QFileInfo(path).size() > 0);
    drawer->closeNow();
    TestAwait::awaitTask(std::move(task), std::chrono::seconds(3));
}

void TestGalleryShell::pageFrame_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::newRow("expanded_light") << false << QSize(1600, 900);
    QTest::newRow("expanded_dark") << true << QSize(1600, 900);
    QTest::newRow("narrow_light") << false << QSize(420, 860);
    QTest::newRow("narrow_dark") << true << QSize(420, 860);
}

void TestGalleryShell::pageFrame()
{
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    PageChromeRegistry::resetForTesting();
    auto* body = new GalleryShellPage;
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    AppScaffold::Params params;
    params.title = QStringLiteral("Tasks");
    params.body = body;
    params.intro = PageIntroCard::Params{
        .pageId = QStringLiteral("gallery-tasks"),
        .title = QStringLiteral("Tasks"),
        .description = QStringLiteral("What the team is working on this week, by due date."),
        .eyebrow = QStringLiteral("What are"),
        .example = QStringLiteral("confirm the catering numbers")};
    params.actions = {[](QWidget* parent) -> QWidget* {
        return new TopBarIconButton(
            AppIcons::plus, QStringLiteral("New task"), [] {}, parent);
    }};
    auto* scaffold = new AppScaffold(std::move(params));
    GalleryShellStage stage(m_holders.get(), dark, QStringLiteral("/tasks"), size, scaffold);
    const bool expanded = size.width() >= 840;
    QCOMPARE(scaffold->isExpandedLayout(), expanded);
    if (expanded) {
        // Centred in the frame, with at least the two gutters beside it.
        const int left = body->mapTo(scaffold, QPoint(0, 0)).x();
        QCOMPARE(left, (scaffold->width() - body->width()) / 2);
        QVERIFY(body->width() <= scaffold->width() - 192);
    }
    const QString path = Screenshot::save(
        &stage.window, QStringLiteral("page_frame_") + QString::fromLatin1(QTest::currentDataTag()),
        size, galleryFolder());
    qInfo().noquote() << path;
    QVERIFY(QFileInfo(path).size() > 0);
}

KELD_TEST(TestGalleryShell);
#include "tst_gallery_shell.moc"
