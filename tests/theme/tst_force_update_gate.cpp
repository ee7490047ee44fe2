#include "support/test_registry.h"
#include "animation_clock.h"

#include "config/env_config.h"
#include "services/platform/app_version.h"
#include "services/platform/update_service.h"
#include "support/await_task.h"
#include "support/fake_service.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "theme/ui/force_update_gate.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/force_update_blocker.h"
#include "theme/ui/shell/windows_caption_overlay.h"
#include "theme/ui/styled_text_label.h"
#include "tst_sheets_support.h"
#include "utils/modal_presence.h"
#include "widgets/x_link_handoff_sheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

using SheetTest::Window;

namespace {

UpdateInfo required(const QString& version, const QString& notes)
{
    UpdateInfo info;
    info.version = version;
    info.required = true;
    if (!notes.isEmpty()) {
        info.releaseNotes = notes;
    }
    return info;
}

} // namespace

class TestForceUpdateGate final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init() { UpdateService::instance().resetForTesting(); }
    void cleanup() { UpdateService::instance().resetForTesting(); }

    void showsThePageWhileNoUpdateIsRequired()
    {
        int built = 0;
        ForceUpdateGate gate([&built] {
            ++built;
            return new QLabel(QStringLiteral("page"));
        });
        QCOMPARE(built, 1);
        QVERIFY(!gate.isBlocking());
        QVERIFY(gate.child());
    }

    void neverBuildsThePageWhileBlocked()
    {
        UpdateService::instance().publishCheckResult(required(QStringLiteral("2.4.0"), {}), true);
        int built = 0;
        ForceUpdateGate gate([&built] {
            ++built;
            return new QLabel(QStringLiteral("page"));
        });
        QCOMPARE(built, 0);
        QVERIFY(gate.isBlocking());
        QVERIFY(!gate.child());
        // A later check that finds no requirement does not lower the flag.
        UpdateService::instance().publishCheckResult(std::nullopt, false);
        QVERIFY(UpdateService::instance().updateRequired());
        QCOMPARE(built, 0);
    }

    void raisingTheFlagReplacesAnOpenPageAtOnce()
    {
        QWidget window;
        auto* page = new QLabel(QStringLiteral("page"));
        auto* overlay = new WindowsCaptionOverlay(new ForceUpdateGate(page), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(overlay);
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* gate = window.findChild<ForceUpdateGate*>();
        QVERIFY(page->isVisible());
        UpdateService::instance().publishCheckResult(required(QStringLiteral("2.4.0"), {}), true);
        QVERIFY(gate->isBlocking());
        QVERIFY(!page->isVisible());
        QVERIFY(gate->blocker()->isVisible());
        // The caption buttons stay above the blocking screen.
        const auto buttons = overlay->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) {
            if (!gate->isAncestorOf(button)) {
                QVERIFY(button->isEnabled());
            }
        }
    }

    void explanationAndNotes_data()
    {
        QTest::addColumn<std::optional<UpdateInfo>>("update");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<bool>("notes");
        QTest::newRow("version and notes")
            << std::optional<UpdateInfo>(required(QStringLiteral("2.4.0"), QStringLiteral("Fixes")))
            << QStringLiteral("Version 2.4.0 includes critical improvements. Please update to "
                              "keep using Quobel Keld.")
            << true;
        QTest::newRow("empty version, empty notes")
            << std::optional<UpdateInfo>(required(QString(), QString()))
            << QStringLiteral("This version is no longer supported. Please update to keep using "
                              "Quobel Keld.")
            << false;
        QTest::newRow("no update details at all")
            << std::optional<UpdateInfo>()
            << QStringLiteral("This version is no longer supported. Please update to keep using "
                              "Quobel Keld.")
            << false;
    }

    void explanationAndNotes()
    {
        QFETCH(std::optional<UpdateInfo>, update);
        QFETCH(QString, explanation);
        QFETCH(bool, notes);
        ForceUpdateBlocker blocker(update);
        QCOMPARE(blocker.heading()->text(), QStringLiteral("A required update is available"));
        QCOMPARE(blocker.explanationLabel()->text(), explanation);
        QCOMPARE(blocker.notesBox() != nullptr, notes);
        QCOMPARE(blocker.updateButton()->text(), QStringLiteral("Check for Update"));
    }

    void everyPressStartsTheUpdate()
    {
        UpdateService::instance().publishCheckResult(required(QStringLiteral("2.4.0"), {}), true);
        ForceUpdateGate gate(ForceUpdateGate::ChildFactory([] { return new QWidget; }));
        QVERIFY(gate.blocker()->updateButton()->isEnabled());
        gate.blocker()->updateButton()->click();
        gate.blocker()->updateButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(UpdateService::instance().triggersRun(), 2, 1000);
        QVERIFY(gate.isBlocking());
    }

    // A manifest that requires a build no newer than the running one: the gate says that
    // nothing newer is on offer and lets the user go on to the page; a newer required build
    // blocks again.
    void aRefusedRequiredOfferLetsTheUserGoOn()
    {
        FakeService host;
        QVERIFY(host.listen());
        EnvConfig::setHostOverridesForTesting({.update = host.baseUrl()});
        AppVersion::resetForTesting([] { return AppVersion::PackageInfo{"2.4.1", "1"}; });
        TestAwait::awaitTask(AppVersion::initialize());
        const auto restore = qScopeGuard([] {
            EnvConfig::setHostOverridesForTesting({});
            AppVersion::resetForTesting();
        });
        const auto serve = [&host](const char* version) {
            host.on("GET", QStringLiteral("/quobel/latest.json"),
                    FakeService::Reply::json(
                        {{"version", version},
                         {"minSupported", "3.0.0"},
                         {"platforms",
                          {{"linux-x64", {{"url", "https://x/i"}, {"sha256", "ab"}}},
                           {"windows-x64", {{"url", "https://x/i.exe"}, {"sha256", "ab"}}}}}}));
        };
        int built = 0;
        ForceUpdateGate gate([&built] {
            ++built;
            return new QLabel(QStringLiteral("page"));
        });
        QCOMPARE(built, 1);
        serve("2.3.0");
        TestAwait::awaitTask(UpdateService::instance().checkForUpdateUserInitiated());
        QVERIFY(gate.isBlocking());
        QVERIFY(!gate.child()->isVisibleTo(&gate));
        ForceUpdateBlocker* blocker = gate.blocker();
        QCOMPARE(blocker->heading()->text(), QStringLiteral("No newer version to install"));
        QCOMPARE(blocker->explanationLabel()->text(),
                 QStringLiteral("This version is no longer supported, but the update on offer "
                                "(2.3.0) is not newer than the one you have (2.4.1), so it was "
                                "not installed. You can keep using Quobel Keld; a newer version "
                                "will be offered when there is one."));
        QCOMPARE(blocker->updateButton()->text(), QStringLiteral("Continue"));
        blocker->updateButton()->click();
        QTRY_VERIFY(!gate.isBlocking());
        QVERIFY(gate.child()->isVisibleTo(&gate));
        QCOMPARE(UpdateService::instance().triggersRun(), 0);

        serve("3.1.0");
        TestAwait::awaitTask(UpdateService::instance().checkForUpdateUserInitiated());
        QVERIFY(gate.isBlocking());
        QCOMPARE(gate.blocker()->heading()->text(),
                 QStringLiteral("A required update is available"));
        QCOMPARE(gate.blocker()->updateButton()->text(), QStringLiteral("Check for Update"));
        QCOMPARE(built, 1);
    }

    void handoffSheetOutcomes_data()
    {
        QTest::addColumn<bool>("button");
        QTest::addColumn<int>("choice");
        QTest::newRow("the button opens the settings")
            << true << int(XLinkHandoffChoice::openSettings);
        QTest::newRow("a tap on the dimmed page dismisses")
            << false << int(XLinkHandoffChoice::dismissed);
    }

    void handoffSheetOutcomes()
    {
        QFETCH(bool, button);
        QFETCH(int, choice);
        Window w(QSize(900, 800));
        QVERIFY(w.waitActive());
        const int before = ModalPresence::instance().count();
        auto task = XLinkHandoffSheet::show(w.host);
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        auto* surface = w.top<ElegantSheetSurface>();
        QVERIFY(surface);
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 2000);
        if (button) {
            auto* open =
                surface->findChild<QAbstractButton*>(QStringLiteral("XLinkHandoffOpenSettings"));
            QVERIFY(open);
            QCOMPARE(open->text(), QStringLiteral("Open X settings"));
            open->click();
        } else {
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(5, 5));
        }
        QCOMPARE(int(TestAwait::awaitTask(std::move(task))), choice);
        QCOMPARE(ModalPresence::instance().count(), before);
    }
};

KELD_TEST(TestForceUpdateGate);
#include "tst_force_update_gate.moc"
