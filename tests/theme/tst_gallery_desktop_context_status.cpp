#include "support/finish_animations.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "services/engines/desktop_context_service.h"
#include "services/rest/desktop_context/dio_desktop_context_api.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/scripted_desktop_context_plugin.h"
#include "support/scripted_router.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/desktop_context_status_chip.h"
#include "theme/ui/shell/desktop_context_status_dot.h"
#include "theme/ui/shell/floating_status_chip_pill.h"
#include "theme/ui/shell/left_rail.h"
#include "widgets/desktop_context/desktop_context_consent_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

using AuthTest::AuthEnv;
using nlohmann::ordered_json;

namespace {

// The states the chip draws, as the capture reaches them.
enum class GalleryChipState { off, paused, offLimits, notWatched, watching };

ordered_json galleryChipPrefs(GalleryChipState state)
{
    const bool offLimits = state == GalleryChipState::offLimits;
    return ordered_json{
        {"captureEnabled", true},
        {"retentionDays", 7},
        {"captureVisibleText", true},
        {"excludedApps", offLimits ? ordered_json::array({"slack"}) : ordered_json::array()},
        {"excludedDomains", ordered_json::array()},
        {"pausedUntil", nullptr},
        {"watchMode", state == GalleryChipState::notWatched ? "selected" : "everything"},
        {"allowedApps", ordered_json::array()},
        {"allowedDomains", ordered_json::array()}};
}

// A corner of the wide window (the rail) beside a narrow layout's pill and the setup menu's
// "Your Screen" entry with its dot.
class GalleryChipStage final {
public:
    GalleryChipStage(bool dark, QSize size)
    {
        AppFonts::ensureLoaded();
        Gallery::applyLook(&window, dark, 1.0);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        outer->addWidget(host);
        auto* page = new Gallery::Backdrop;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        rail = new LeftRail(std::optional<QString>());
        rail->setRouter(&router);
        row->addWidget(rail);
        auto* pane = new QWidget;
        auto* column = new QVBoxLayout(pane);
        column->setContentsMargins(24, 16, 16, 16);
        pill = new FloatingStatusChipPill;
        pill->setPlaced(true);
        column->addWidget(pill, 0, Qt::AlignRight | Qt::AlignTop);
        auto* entry = new QWidget;
        auto* entryRow = new QHBoxLayout(entry);
        entryRow->setContentsMargins(0, 0, 0, 0);
        entryRow->addWidget(Gallery::caption(QStringLiteral("Your Screen")));
        entryRow->addSpacing(8);
        entryRow->addWidget(new DesktopContextStatusDot);
        entryRow->addStretch(1);
        column->addWidget(entry);
        column->addStretch(1);
        row->addWidget(pane, 1);
        host->setPage(page);
        window.resize(size);
        window.show();
    }

    [[nodiscard]] DesktopContextStatusChip* railChip() const
    {
        return rail->findChild<DesktopContextStatusChip*>();
    }

    QWidget window;
    OverlayHost* host = nullptr;
    ScriptedRouter router;
    LeftRail* rail = nullptr;
    FloatingStatusChipPill* pill = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(GalleryChipState)

// Pictures of the screen-awareness status chip in each state, its menu and the consent dialog's
// later screens, light and dark.
class TestGalleryDesktopContextStatus final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_env->putSecure(QStringLiteral("access_token"), QStringLiteral("tok-gallery-chip"));
        DesktopContextService::instance().resetForTesting();
        m_plugin = ScriptedDesktopContextPlugin::install();
        m_plugin->foreground =
            QVariantMap{{QStringLiteral("application"), QStringLiteral("Slack")},
                        {QStringLiteral("applicationId"), QStringLiteral("slack")},
                        {QStringLiteral("windowTitle"), QStringLiteral("general")},
                        {QStringLiteral("pid"), 31}};
    }

    void cleanup()
    {
        DesktopContextService::instance().resetForTesting();
        ScriptedDesktopContextPlugin::uninstall();
        m_plugin.reset();
        m_env.reset();
    }

    void states_data()
    {
        QTest::addColumn<GalleryChipState>("state");
        QTest::addColumn<bool>("dark");
        const std::pair<const char*, GalleryChipState> states[] = {
            {"off", GalleryChipState::off},
            {"paused", GalleryChipState::paused},
            {"off_limits", GalleryChipState::offLimits},
            {"not_watched", GalleryChipState::notWatched},
            {"watching", GalleryChipState::watching}};
        for (const auto& [name, state] : states) {
            QTest::addRow("%s_light", name) << state << false;
            QTest::addRow("%s_dark", name) << state << true;
        }
    }

    void states()
    {
        QFETCH(GalleryChipState, state);
        QFETCH(bool, dark);
        reach(state);
        GalleryChipStage stage(dark, QSize(440, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QVERIFY(stage.railChip()->isVisible());
        QVERIFY(stage.pill->isVisible());
        finishAnimations(&stage.window);
        const QString path = Gallery::save(&stage.window,
                                           QStringLiteral("desktop_context_chip_") +
                                               QString::fromLatin1(QTest::currentDataTag()),
                                           stage.window.size());
        QVERIFY(!path.isEmpty());
    }

    void menu_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("dark");
        QTest::newRow("rail_light") << false << false;
        QTest::newRow("rail_dark") << false << true;
        QTest::newRow("compact_light") << true << false;
        QTest::newRow("compact_dark") << true << true;
    }

    void menu()
    {
        QFETCH(bool, compact);
        QFETCH(bool, dark);
        reach(GalleryChipState::watching);
        GalleryChipStage stage(dark, compact ? QSize(440, 340) : QSize(440, 720));
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        DesktopContextStatusChip* chip = compact ? stage.pill->chip() : stage.railChip();
        Gallery::hover(chip->button());
        QTest::mouseClick(chip->button(), Qt::LeftButton);
        QTRY_VERIFY(stage.host->findChild<ElegantPopupMenu*>());
        finishAnimations(&stage.window);
        const QString path = Gallery::save(&stage.window,
                                           QStringLiteral("desktop_context_chip_menu_") +
                                               QString::fromLatin1(QTest::currentDataTag()),
                                           stage.window.size());
        QVERIFY(!path.isEmpty());
    }

    void consentScreens_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("dark");
        for (int screen : {2, 3}) {
            QTest::addRow("screen%d_light", screen) << screen << false;
            QTest::addRow("screen%d_dark", screen) << screen << true;
        }
    }

    void consentScreens()
    {
        QFETCH(int, screen);
        QFETCH(bool, dark);
        GalleryChipStage stage(dark, QSize(1000, 720));
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        auto task = DesktopContextConsentDialog::show(stage.rail);
        QTRY_VERIFY(stage.host->topEntry(OverlayHost::Layer::sheet));
        QWidget* surface = stage.host->topEntry(OverlayHost::Layer::sheet)->content();
        for (int i = 1; i < screen; ++i) {
            QTest::mouseClick(surface->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm")),
                              Qt::LeftButton);
        }
        finishAnimations(&stage.window);
        const QString path = Gallery::save(&stage.window,
                                           QStringLiteral("desktop_context_consent_") +
                                               QString::fromLatin1(QTest::currentDataTag()),
                                           stage.window.size());
        QVERIFY(!path.isEmpty());
        QTest::keyClick(surface, Qt::Key_Escape);
        QVERIFY(!TestAwait::awaitTask(std::move(task)));
    }

private:
    void reach(GalleryChipState state)
    {
        DesktopContextService& capture = DesktopContextService::instance();
        capture.applyLocalSettings(
            DioDesktopContextApi::settingsFromPrefsJson(galleryChipPrefs(state)));
        TestAwait::awaitTask(capture.enable());
        QTRY_VERIFY(capture.currentForeground().has_value());
        if (state == GalleryChipState::off) {
            capture.disable();
        } else if (state == GalleryChipState::paused) {
            capture.pause();
        }
    }

    std::unique_ptr<AuthEnv> m_env;
    std::shared_ptr<ScriptedDesktopContextPlugin> m_plugin;
};

KELD_TEST(TestGalleryDesktopContextStatus);
#include "tst_gallery_desktop_context_status.moc"
