#include "support/test_registry.h"
#include "animation_clock.h"

#include "models/user.h"
#include "services/platform/update_service.h"
#include "support/gallery_support.h"
#include "support/scripted_router.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/left_rail.h"
#include "theme/ui/shell/rail_icon.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/ui/shell/update_pill.h"
#include "theme/ui/shell/update_progress_card.h"
#include "theme/ui/shell/update_toast_card.h"
#include "theme/ui/shell/update_toast_observer.h"
#include "theme/ui/shell/user_avatar_slot.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/toast_view.h"
#include "utils/modal_presence.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(UpdatePhase)

namespace {
UpdateInfo sampleUpdate(bool required = false)
{
    UpdateInfo info;
    info.version = QStringLiteral("2.4.0");
    info.required = required;
    info.releaseNotes = QStringLiteral(
        "Faster start-up, a calmer inbox and dozens of fixes across conversations and the "
        "dashboard. Screen awareness now pauses by itself while you present.");
    info.download =
        UpdateDownload{QStringLiteral("https://example.test/setup.exe"), QStringLiteral("ab12")};
    return info;
}

UserAvatarSlot::Environment sampleUser()
{
    UserAvatarSlot::Environment environment;
    environment.user = [] {
        return std::optional(User(User::Fields{.id = QStringLiteral("u1"),
                                               .email = QStringLiteral("ada.lovelace@example.org"),
                                               .name = QStringLiteral("Ada Lovelace")}));
    };
    environment.signOut = [](QString) -> QCoro::Task<void> { co_return; };
    environment.go = [](const QString&) {};
    return environment;
}

// The rail beside an empty page, as the shell lays it out.
struct GalleryRailStage {
    OverlayHost host;
    ScriptedRouter router{QStringLiteral("/ccc/pending")};
    LeftRail* rail = nullptr;
    QWidget* page = nullptr;

    GalleryRailStage(bool dark, double zoom, QSize size)
    {
        page = new Gallery::Backdrop;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        rail = new LeftRail(std::optional<QString>(QStringLiteral("DEV")));
        rail->setRouter(&router);
        row->addWidget(rail);
        row->addStretch(1);
        host.setPage(page);
        Gallery::applyLook(&host, dark, zoom);
        host.resize(size);
        host.show();
    }
};
} // namespace

class TestGalleryRail final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase()
    {
        m_animations.take();
        AppFonts::ensureLoaded();
    }
    void cleanupTestCase() { m_animations.release(); }
    void init()
    {
        UpdateService::instance().resetForTesting();
        ToastLog::clear();
    }
    void cleanup() { UpdateService::instance().resetForTesting(); }

    void railWithTooltip_data() { Gallery::addLookRows(); }
    void railWithTooltip()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        UpdateService::instance().publishCheckResult(sampleUpdate(true), true);
        GalleryRailStage stage(dark, zoom, QSize(360, 720));
        QVERIFY(QTest::qWaitForWindowExposed(&stage.host));
        RailIcon* settings = stage.rail->icon(ShellMode::settings);
        Gallery::hover(settings->button());
        QTRY_VERIFY_WITH_TIMEOUT(settings->tooltip()->isShown(), 2000);
        Gallery::hover(stage.rail->icon(ShellMode::conversation)->button());
        QVERIFY(!Gallery::save(&stage.host, QStringLiteral("rail_") + Gallery::tag(dark, zoom),
                               stage.host.size())
                     .isEmpty());
    }

    void pillTooltipAndAvatar_data() { Gallery::addLookRows(); }
    void pillTooltipAndAvatar()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        UpdateService::instance().publishCheckResult(sampleUpdate(false), false);
        GalleryRailStage stage(dark, zoom, QSize(360, 720));
        QVERIFY(QTest::qWaitForWindowExposed(&stage.host));
        QWidget* pill = stage.rail->updatePill()->button();
        Gallery::hover(pill);
        QTRY_VERIFY_WITH_TIMEOUT(stage.rail->updatePill()->tooltip()->isShown(), 2000);
        Gallery::hover(stage.rail->avatarSlot()->button());
        QVERIFY(!Gallery::save(&stage.host, QStringLiteral("rail_pill_") + Gallery::tag(dark, zoom),
                               stage.host.size())
                     .isEmpty());
    }

    void accountMenu_data() { Gallery::addLookRows(); }
    void accountMenu()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        OverlayHost host;
        auto* page = new Gallery::Backdrop;
        auto* column = new QVBoxLayout(page);
        column->addStretch(1);
        auto* slot = new UserAvatarSlot(sampleUser());
        column->addWidget(slot, 0, Qt::AlignLeft);
        host.setPage(page);
        Gallery::applyLook(&host, dark, zoom);
        host.resize(520, 420);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        slot->showMenu();
        QVERIFY(slot->menu());
        QVERIFY(!Gallery::save(&host, QStringLiteral("account_menu_") + Gallery::tag(dark, zoom),
                               host.size())
                     .isEmpty());
        // The open menu counts as a modal process-wide: the slot takes it down while the window
        // is still there, so that the test classes after this one start with none open.
        delete slot;
        QCOMPARE(ModalPresence::instance().count(), 0);
    }

    void updateToast_data() { Gallery::addLookRows(); }
    void updateToast()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        OverlayHost host;
        auto* page = new Gallery::Backdrop;
        host.setPage(page);
        Gallery::applyLook(&host, dark, zoom);
        host.resize(900, 420);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        new UpdateToastObserver(page);
        UpdateService::instance().publishCheckResult(sampleUpdate(), false);
        QTRY_VERIFY_WITH_TIMEOUT(host.findChild<UpdateToastCard*>(), 1000);
        auto* view = host.findChild<ToastView*>();
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(view->progress(), 1.0, 2000);
        QVERIFY(!Gallery::save(&host, QStringLiteral("update_toast_") + Gallery::tag(dark, zoom),
                               host.size())
                     .isEmpty());
    }

    void progressCard_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<UpdatePhase>("phase");
        QTest::newRow("light downloading") << false << UpdatePhase::downloading;
        QTest::newRow("dark downloading") << true << UpdatePhase::downloading;
        QTest::newRow("light ready") << false << UpdatePhase::readyToInstall;
        QTest::newRow("dark ready") << true << UpdatePhase::readyToInstall;
        QTest::newRow("light error") << false << UpdatePhase::error;
        QTest::newRow("dark error") << true << UpdatePhase::error;
    }
    void progressCard()
    {
        QFETCH(bool, dark);
        QFETCH(UpdatePhase, phase);
        OverlayHost host;
        auto* page = new Gallery::Backdrop;
        host.setPage(page);
        Gallery::applyLook(&host, dark, 1.0);
        host.resize(520, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        new UpdateProgressCard(page);
        UpdateService::instance().publishCheckResult(sampleUpdate(), false);
        UpdateService::instance().setProgress(
            {phase, 0.42,
             phase == UpdatePhase::error
                 ? std::optional(QStringLiteral("File verification failed. Please try again."))
                 : std::nullopt});
        const char* names[] = {"idle", "downloading", "ready", "installing", "error"};
        QVERIFY(!Gallery::save(&host,
                               QStringLiteral("update_progress_%1_%2")
                                   .arg(QLatin1String(names[int(phase)]),
                                        QLatin1String(dark ? "dark" : "light")),
                               host.size())
                     .isEmpty());
    }
};

KELD_TEST(TestGalleryRail);
#include "tst_gallery_rail.moc"
