#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "services/engines/desktop_context_service.h"
#include "services/rest/desktop_context/dio_desktop_context_api.h"
#include "state/navigation_sink.h"
#include "support/await_task.h"
#include "support/overlay_window.h"
#include "support/scripted_desktop_context_plugin.h"
#include "support/toast_titles.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/desktop_context_status_chip.h"
#include "theme/ui/shell/desktop_context_status_dot.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/ui/toast_log.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using AuthTest::AuthEnv;
using nlohmann::ordered_json;

namespace {

const QString kStatusChipPrefs = QStringLiteral("/user/desktop-context-preferences");

ordered_json statusChipPrefs()
{
    return ordered_json{{"captureEnabled", true},
                        {"retentionDays", 7},
                        {"captureVisibleText", true},
                        {"excludedApps", ordered_json::array({"zoom"})},
                        {"excludedDomains", ordered_json::array()},
                        {"pausedUntil", nullptr},
                        {"watchMode", "everything"},
                        {"allowedApps", ordered_json::array()},
                        {"allowedDomains", ordered_json::array()}};
}

QVariantMap statusChipSlack()
{
    return {{QStringLiteral("application"), QStringLiteral("Slack")},
            {QStringLiteral("applicationId"), QStringLiteral("slack")},
            {QStringLiteral("windowTitle"), QStringLiteral("general")},
            {QStringLiteral("pid"), 31}};
}

enum class ChipFailure { none, read, write, unreachable };

} // namespace

Q_DECLARE_METATYPE(ChipFailure)

// The status chip in both forms and the dot, over the run's capture service on a scripted
// plug-in and the fake service.
class TestDesktopContextStatusChip final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_env->putSecure(QStringLiteral("access_token"), QStringLiteral("tok-chip"));
        DesktopContextService::instance().resetForTesting();
        ToastLog::clear();
        m_prefs = statusChipPrefs();
        m_failure = ChipFailure::none;
        m_putDelay = std::chrono::milliseconds(0);
        m_env->service.on("GET", kStatusChipPrefs, [this](const FakeService::RecordedRequest&) {
            if (m_failure == ChipFailure::read) {
                return FakeService::Reply::json({{"message", "down"}}, 500);
            }
            return FakeService::Reply::json({{"data", {{"prefs", m_prefs}}}});
        });
        m_env->service.on("PUT", kStatusChipPrefs, [this](const FakeService::RecordedRequest& r) {
            if (m_failure == ChipFailure::write) {
                return FakeService::Reply::json({{"message", "down"}}, 500);
            }
            if (m_failure == ChipFailure::unreachable) {
                return FakeService::Reply::dropped();
            }
            m_prefs = r.json();
            return FakeService::Reply::json({{"data", {{"prefs", m_prefs}}}}).withDelay(m_putDelay);
        });
        m_plugin = ScriptedDesktopContextPlugin::install();
        m_plugin->foreground = statusChipSlack();

        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_rail = new DesktopContextStatusChip(false);
        m_afterRail = new QWidget;
        m_afterRail->setFixedSize(10, 10);
        m_compact = new DesktopContextStatusChip(true);
        m_afterCompact = new QWidget;
        m_afterCompact->setFixedSize(10, 10);
        m_dot = new DesktopContextStatusDot;
        row->addWidget(m_rail);
        row->addWidget(m_afterRail);
        row->addWidget(m_compact);
        row->addWidget(m_afterCompact);
        row->addWidget(m_dot);
        row->addStretch(1);
        m_host.reset(openOverlayWindow(page, QSize(900, 600)));
        QVERIFY(m_host);
    }

    void cleanup()
    {
        m_host.reset();
        NavigationSink::instance().setPushHandler({});
        DesktopContextService::instance().resetForTesting();
        ScriptedDesktopContextPlugin::uninstall();
        m_plugin.reset();
        m_env.reset();
    }

    // Unavailable: neither form is drawn or takes room, while the dot shows in the tertiary
    // colour. Both forms come back by themselves once capture is turned on.
    void hiddenWhileUnavailable()
    {
        QCOMPARE(m_rail->isVisible(), false);
        QCOMPARE(m_compact->isVisible(), false);
        QCOMPARE(m_afterRail->x(), 0);
        QCOMPARE(m_afterCompact->x(), m_afterRail->width());
        QVERIFY(m_dot->isVisible());
        QCOMPARE(m_dot->color(), AppTheme::txtTertiary(m_dot));

        enableWith({});
        QTRY_VERIFY(m_rail->isVisible() && m_compact->isVisible());
        QTRY_COMPARE(m_afterRail->x(), m_rail->width());
        QCOMPARE(m_rail->width(), 32);
        QCOMPARE(m_compact->label(), QStringLiteral("Watching"));
        QCOMPARE(m_rail->tooltip()->message(), QStringLiteral("I can see your screen"));
        QCOMPARE(m_dot->color(), AppTheme::color(AppTheme::successGreen));
    }

    // The window in front decides what both forms and the dot say.
    void followsTheWindowInFront_data()
    {
        QTest::addColumn<QString>("excludedApp");
        QTest::addColumn<QString>("watchMode");
        QTest::addColumn<QString>("shortLabel");
        QTest::addColumn<QString>("longLabel");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("off-limits")
            << "slack"
            << "everything"
            << "Off-limits here"
            << "Not looking — this app is on your off-limits list" << AppTheme::accent;
        QTest::newRow("off-limits also when not watched")
            << "slack"
            << "selected"
            << "Off-limits here"
            << "Not looking — this app is on your off-limits list" << AppTheme::accent;
        QTest::newRow("not on the watch list")
            << "zoom"
            << "selected"
            << "Not on your watch list"
            << "Not looking — this isn't on your watch list" << AppTheme::accent;
        QTest::newRow("watching") << "zoom"
                                  << "everything"
                                  << "Watching"
                                  << "I can see your screen" << AppTheme::successGreen;
    }

    void followsTheWindowInFront()
    {
        QFETCH(QString, excludedApp);
        QFETCH(QString, watchMode);
        QFETCH(QString, shortLabel);
        QFETCH(QString, longLabel);
        QFETCH(QRgb, colour);
        ordered_json prefs = statusChipPrefs();
        prefs["excludedApps"] = ordered_json::array({excludedApp.toStdString()});
        prefs["watchMode"] = watchMode.toStdString();
        enableWith(prefs);
        QTRY_COMPARE(m_compact->label(), shortLabel);
        QCOMPARE(m_rail->tooltip()->message(), longLabel);
        QCOMPARE(m_rail->dotColor(), AppTheme::color(colour));
        QCOMPARE(m_dot->color(), AppTheme::color(colour));
        QCOMPARE(m_rail->look()->hollow, false);
    }

    // The same five rows in every state, 260 wide at the chip; without a window the third one
    // reads "Never look at this app" and a tap on it does nothing.
    void menuRows_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("third");
        QTest::newRow("rail, Slack in front") << false << true << "Never look at Slack";
        QTest::newRow("compact, no window") << true << false << "Never look at this app";
    }

    void menuRows()
    {
        QFETCH(bool, compact);
        QFETCH(bool, window);
        QFETCH(QString, third);
        if (!window) {
            m_plugin->foreground = QVariant();
        }
        enableWith({});
        DesktopContextStatusChip* chip = compact ? m_compact.data() : m_rail;
        ElegantPopupMenu* menu = openMenuOf(chip);
        QVERIFY(menu);
        QCOMPARE(menu->boxWidth(), 260);
        QStringList labels;
        QList<bool> enabled;
        for (const ElegantPopupItem& item : menu->items()) {
            labels.append(item.label);
            enabled.append(item.enabled);
        }
        QCOMPARE(labels,
                 (QStringList{QStringLiteral("Pause for 30 minutes"),
                              QStringLiteral("Pause until I turn it back on"), third,
                              QStringLiteral("What I've seen"), QStringLiteral("Turn it off")}));
        QCOMPARE(enabled, (QList<bool>{true, true, window, true, true}));
        QVERIFY(menu->items().at(4).destructive);
        // Anchored: the card starts within the chip's reach, not somewhere on the window.
        const QRect chipBox(chip->mapTo(m_host.get(), QPoint(0, 0)), chip->size());
        const QRect card = menu->geometry().marginsRemoved(menu->shadowMargins());
        QVERIFY2(std::abs(card.center().x() - chipBox.center().x()) <= 260,
                 qPrintable(QStringLiteral("card %1, chip %2").arg(card.x()).arg(chipBox.x())));

        QTest::mouseClick(menu->rowWidget(2), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(m_env->service.count("GET", kStatusChipPrefs), 0);
        if (!window) {
            QVERIFY(m_host->findChild<ElegantPopupMenu*>() == menu);
        }
    }

    // "Never look at Slack": the preferences are read, written back with the application on the
    // off-limits list, and capture follows at once; a failure leaves everything as it was. The
    // toast shows only while the chip is still there, but the work is done either way.
    void neverLookAtThisApp_data()
    {
        QTest::addColumn<ChipFailure>("failure");
        QTest::addColumn<bool>("chipGoes");
        QTest::addColumn<QString>("toast");
        QTest::newRow("stored") << ChipFailure::none << false << "Won't look at Slack anymore";
        QTest::newRow("the read fails")
            << ChipFailure::read << false << "Couldn't update your off-limits list";
        QTest::newRow("the write fails")
            << ChipFailure::write << false << "Couldn't update your off-limits list";
        QTest::newRow("the chip goes before the answer") << ChipFailure::none << true << "";
    }

    void neverLookAtThisApp()
    {
        QFETCH(ChipFailure, failure);
        QFETCH(bool, chipGoes);
        QFETCH(QString, toast);
        enableWith(statusChipPrefs());
        QTRY_COMPARE(m_compact->label(), QStringLiteral("Watching"));
        m_failure = failure;
        m_putDelay = std::chrono::milliseconds(chipGoes ? 200 : 0);
        ElegantPopupMenu* menu = openMenuOf(m_compact);
        QVERIFY(menu);
        QTest::mouseClick(menu->rowWidget(2), Qt::LeftButton);
        if (chipGoes) {
            QTRY_COMPARE(m_env->service.count("PUT", kStatusChipPrefs), 1);
            delete m_compact;
        }
        const bool stored = failure == ChipFailure::none;
        QTRY_COMPARE(DesktopContextService::instance().currentAppExcluded(), stored);
        if (!toast.isEmpty()) {
            QTRY_VERIFY(shownToastTitles().contains(toast));
        }
        QCOMPARE(shownToastTitles().contains(QStringLiteral("Won't look at Slack anymore")),
                 stored && !chipGoes);
        QCOMPARE(m_env->service.count("GET", kStatusChipPrefs), 1);
        QCOMPARE(m_env->service.count("PUT", kStatusChipPrefs),
                 failure == ChipFailure::read ? 0 : 1);
        const auto& settings = DesktopContextService::instance().settings();
        QVERIFY(settings);
        QStringList excluded;
        for (const DesktopContextExclusion& entry : settings->excludedApps()) {
            excluded.append(entry.value());
        }
        QCOMPARE(excluded, stored ? QStringList({"zoom", "slack"}) : QStringList({"zoom"}));
        if (failure != ChipFailure::read) {
            const ordered_json body =
                m_env->service.requestsTo("PUT", kStatusChipPrefs).at(0).json();
            QCOMPARE(QString::fromStdString(body.at("excludedApps").dump()),
                     QStringLiteral(R"(["zoom","slack"])"));
        }
        QCOMPARE(m_rail->label(),
                 stored ? QStringLiteral("Not looking — this app is on your off-limits list")
                        : QStringLiteral("I can see your screen"));
    }

    // A window that gives no display name is still named in the toast, as in the menu.
    void anUnnamedApplicationIsThisApp()
    {
        m_plugin->foreground =
            QVariantMap{{QStringLiteral("application"), QString()},
                        {QStringLiteral("applicationId"), QStringLiteral("org.example.tool")},
                        {QStringLiteral("windowTitle"), QStringLiteral("main")},
                        {QStringLiteral("pid"), 32}};
        enableWith(statusChipPrefs());
        ElegantPopupMenu* menu = openMenuOf(m_rail);
        QVERIFY(menu);
        QCOMPARE(menu->items().at(2).label, QStringLiteral("Never look at this app"));
        QTest::mouseClick(menu->rowWidget(2), Qt::LeftButton);
        QTRY_VERIFY(shownToastTitles().contains(QStringLiteral("Won't look at this app anymore")));
        const ordered_json body = m_env->service.requestsTo("PUT", kStatusChipPrefs).at(0).json();
        QCOMPARE(QString::fromStdString(body.at("excludedApps").dump()),
                 QStringLiteral(R"(["zoom","org.example.tool"])"));
    }

    // "Turn it off" saves capture off with every other preference kept and turns capture off
    // here whatever the service answers, without a toast of its own.
    void turnOff_data()
    {
        QTest::addColumn<ChipFailure>("failure");
        QTest::addColumn<bool>("prefs");
        QTest::newRow("the service stores it") << ChipFailure::none << true;
        QTest::newRow("the service fails") << ChipFailure::write << true;
        QTest::newRow("the service is unreachable") << ChipFailure::unreachable << true;
        QTest::newRow("no preferences to save yet") << ChipFailure::none << false;
    }

    void turnOff()
    {
        QFETCH(ChipFailure, failure);
        QFETCH(bool, prefs);
        enableWith(prefs ? statusChipPrefs() : ordered_json());
        m_failure = failure;
        ElegantPopupMenu* menu = openMenuOf(m_rail);
        QVERIFY(menu);
        QTest::mouseClick(menu->rowWidget(4), Qt::LeftButton);
        QTRY_COMPARE(DesktopContextService::instance().status(), DesktopContextStatus::disabled);
        if (prefs) {
            // A reused connection that closes without a reply is tried once more by the network.
            QVERIFY(m_env->service.count("PUT", kStatusChipPrefs) >= 1);
            ordered_json expected = statusChipPrefs();
            expected["captureEnabled"] = false;
            QCOMPARE(QString::fromStdString(
                         m_env->service.requestsTo("PUT", kStatusChipPrefs).at(0).json().dump()),
                     QString::fromStdString(expected.dump()));
        } else {
            QCOMPARE(m_env->service.count("PUT", kStatusChipPrefs), 0);
        }
        QCOMPARE(m_compact->label(), QStringLiteral("Not watching"));
        QVERIFY(m_compact->look()->hollow);
        QCOMPARE(m_dot->color(), AppTheme::txtTertiary(m_dot));
        QVERIFY(
            !shownToastTitles().contains(QStringLiteral("Couldn't update your off-limits list")));
        QTRY_VERIFY(!m_host->findChild<ElegantPopupMenu*>());
    }

    // Both pause items pause a running capture and change nothing while it is off.
    void pauses_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("after");
        QTest::newRow("30 minutes") << 0 << true << int(DesktopContextStatus::paused);
        QTest::newRow("until turned back on") << 1 << true << int(DesktopContextStatus::paused);
        QTest::newRow("30 minutes while off") << 0 << false << int(DesktopContextStatus::disabled);
        QTest::newRow("until turned back on while off")
            << 1 << false << int(DesktopContextStatus::disabled);
    }

    void pauses()
    {
        QFETCH(int, row);
        QFETCH(bool, running);
        QFETCH(int, after);
        enableWith({});
        if (!running) {
            DesktopContextService::instance().disable();
        }
        ElegantPopupMenu* menu = openMenuOf(m_compact);
        QVERIFY(menu);
        QTest::mouseClick(menu->rowWidget(row), Qt::LeftButton);
        QCOMPARE(int(DesktopContextService::instance().status()), after);
        QCOMPARE(m_compact->label(),
                 running ? QStringLiteral("Paused") : QStringLiteral("Not watching"));
        QCOMPARE(m_dot->color(),
                 running ? AppTheme::color(AppTheme::accent) : AppTheme::txtTertiary(m_dot));
        QCOMPARE(m_env->service.count("PUT", kStatusChipPrefs), 0);
    }

    void whatIveSeenOpensTheSettingsOnTop()
    {
        QStringList pushed;
        NavigationSink::instance().setPushHandler(
            [&pushed](const QString& location) { pushed.append(location); });
        enableWith({});
        ElegantPopupMenu* menu = openMenuOf(m_rail);
        QVERIFY(menu);
        QTest::mouseClick(menu->rowWidget(3), Qt::LeftButton);
        QCOMPARE(pushed, QStringList{QStringLiteral("/settings/screen-awareness")});
    }

    // The keyboard reaches the menu too.
    void keyboardOpensTheMenu()
    {
        enableWith({});
        m_rail->button()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_rail->button(), Qt::Key_Space);
        QTRY_VERIFY(m_host->findChild<ElegantPopupMenu*>());
        QCOMPARE(m_rail->button()->accessibleName(),
                 QStringLiteral("Screen awareness: I can see your screen"));
    }

private:
    // Turns capture on over `prefs` (none: no preferences applied) with the plug-in's window.
    void enableWith(const ordered_json& prefs)
    {
        if (!prefs.is_null()) {
            DesktopContextService::instance().applyLocalSettings(
                DioDesktopContextApi::settingsFromPrefsJson(prefs));
        }
        TestAwait::awaitTask(DesktopContextService::instance().enable());
        QVERIFY(DesktopContextService::instance().status() != DesktopContextStatus::unavailable);
        if (m_plugin->foreground.isValid()) {
            QTRY_VERIFY(DesktopContextService::instance().currentForeground().has_value());
        }
    }

    ElegantPopupMenu* openMenuOf(DesktopContextStatusChip* chip)
    {
        QTest::mouseClick(chip->button(), Qt::LeftButton);
        ElegantPopupMenu* menu = nullptr;
        [[maybe_unused]] const bool shown = QTest::qWaitFor(
            [&] { return (menu = m_host->findChild<ElegantPopupMenu*>()) != nullptr; }, 2000);
        return menu;
    }

    std::unique_ptr<AuthEnv> m_env;
    std::shared_ptr<ScriptedDesktopContextPlugin> m_plugin;
    std::unique_ptr<OverlayHost> m_host;
    ordered_json m_prefs;
    ChipFailure m_failure = ChipFailure::none;
    std::chrono::milliseconds m_putDelay{0};
    DesktopContextStatusChip* m_rail = nullptr;
    QPointer<DesktopContextStatusChip> m_compact;
    QWidget* m_afterRail = nullptr;
    QWidget* m_afterCompact = nullptr;
    DesktopContextStatusDot* m_dot = nullptr;
};

KELD_TEST(TestDesktopContextStatusChip);
#include "tst_desktop_context_status_chip.moc"
