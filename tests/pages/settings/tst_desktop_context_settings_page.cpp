#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "pages/settings/desktop_context_check_row.h"
#include "pages/settings/desktop_context_exclusion_row.h"
#include "pages/settings/desktop_context_settings_page.h"
#include "services/engines/desktop_context_service.h"
#include "services/stores/preferences_store.h"
#include "support/await_task.h"
#include "support/overlay_window.h"
#include "support/scripted_desktop_context_plugin.h"
#include "support/toast_titles.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>

using AuthTest::AuthEnv;
using nlohmann::ordered_json;
using EntryList = DesktopContextSettingsPage::EntryList;

namespace {

const QString kPrefs = QStringLiteral("/user/desktop-context-preferences");
const QString kSummary = QStringLiteral("/desktop-context/summary");
const QString kConsentKey = QStringLiteral("desktopContextConsentVersion");

ordered_json basePrefs()
{
    return ordered_json{{"captureEnabled", false},
                        {"retentionDays", 7},
                        {"captureVisibleText", true},
                        {"excludedApps", ordered_json::array({"slack"})},
                        {"excludedDomains", ordered_json::array()},
                        {"pausedUntil", nullptr},
                        {"watchMode", "everything"},
                        {"allowedApps", ordered_json::array()},
                        {"allowedDomains", ordered_json::array()}};
}

ordered_json summaryWith(int events, int apps)
{
    auto rows = ordered_json::array();
    for (int i = 1; i <= apps; ++i) {
        rows.push_back({{"application", "App " + std::to_string(i)},
                        {"applicationId", "app" + std::to_string(i) + ".exe"},
                        {"count", 10 - i}});
    }
    return ordered_json{{"data",
                         {{"eventsStored", events},
                          {"oldestAt", "2026-01-05T23:30:00"},
                          {"topApplications", rows}}}};
}

// The widget of that name in the page's current frame (a replaced frame may linger until it is
// deleted).
QWidget* shownNamed(const DesktopContextSettingsPage* page, const QString& name)
{
    return page->frame() ? page->frame()->findChild<QWidget*>(name) : nullptr;
}

// Every text painted by the labels and chips under `root`.
QStringList textsUnder(const QWidget* root)
{
    QStringList texts;
    for (const auto* label : root->findChildren<StyledTextLabel*>()) {
        if (label->isVisibleTo(root)) {
            texts.append(label->text());
        }
    }
    return texts;
}

} // namespace

class TestDesktopContextSettingsPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_env->putSecure(QStringLiteral("access_token"), QStringLiteral("tok-screen"));
        DesktopContextService::instance().resetForTesting();
        ToastLog::clear();
        m_prefs = basePrefs();
        m_putDelay = std::chrono::milliseconds(0);
        m_failPuts = false;
        // A service that keeps what it is sent, as the real one does.
        m_env->service.on("GET", kPrefs, [this](const FakeService::RecordedRequest&) {
            return FakeService::Reply::json({{"data", {{"prefs", m_prefs}}}});
        });
        m_env->service.on("PUT", kPrefs, [this](const FakeService::RecordedRequest& request) {
            if (m_failPuts) {
                return FakeService::Reply::json({{"message", "down"}}, 500);
            }
            m_prefs = request.json();
            return FakeService::Reply::json({{"data", {{"prefs", m_prefs}}}}).withDelay(m_putDelay);
        });
        m_env->service.on("GET", kSummary, FakeService::Reply::json(summaryWith(0, 0)));
    }

    void cleanup()
    {
        m_host.reset();
        DesktopContextService::instance().resetForTesting();
        ScriptedDesktopContextPlugin::uninstall();
        m_env.reset();
    }

    void loadShowsTheCardsOrTheError_data()
    {
        QTest::addColumn<FakeService::Reply>("prefsReply");
        QTest::addColumn<bool>("shown");
        QTest::newRow("preferences read") << FakeService::Reply() << true;
        QTest::newRow("preferences of another shape")
            << FakeService::Reply::json({{"data", {{"prefs", "none"}}}}) << false;
        QTest::newRow("service error")
            << FakeService::Reply::json({{"message", "x"}}, 500) << false;
    }

    void loadShowsTheCardsOrTheError()
    {
        QFETCH(FakeService::Reply, prefsReply);
        QFETCH(bool, shown);
        if (prefsReply.status != 200 || !prefsReply.body.isEmpty()) {
            m_env->service.on("GET", kPrefs, prefsReply);
        }
        DesktopContextSettingsPage* page = open();
        QCOMPARE(page->settings().has_value(), shown);
        QCOMPARE(page->masterSwitch() != nullptr, shown);
        QCOMPARE(page->frame()->errorText(),
                 shown ? QString()
                       : QStringLiteral("Couldn't load your screen-awareness settings."));
        // Loading hands nothing to the capture service.
        QVERIFY(!DesktopContextService::instance().settings().has_value());
        QVERIFY(shownToastTitles().isEmpty());
    }

    // A stored retention that no option shows highlights none; every tap saves, the one already
    // highlighted too.
    void retentionSavesOnEveryTap()
    {
        m_prefs["retentionDays"] = 14;
        DesktopContextSettingsPage* page = open();
        ElegantSegmentedControl* retention = page->retentionControl();
        QCOMPARE(retention->selectedIndex(), -1);
        clickSegment(retention, 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefs), 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSaving(), 3000);
        QCOMPARE(page->settings()->retentionDays(), 7);
        QCOMPARE(retention->selectedIndex(), 1);
        clickSegment(retention, 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefs), 2, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSaving(), 3000);
        // Keyboard choice saves too.
        retention->setFocus(Qt::TabFocusReason);
        QTest::keyClick(retention, Qt::Key_Home);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefs), 3, 3000);
        // Everything else goes back as it was read.
        ordered_json expected = basePrefs();
        expected["retentionDays"] = 1;
        QCOMPARE(QString::fromStdString(m_prefs.dump()), QString::fromStdString(expected.dump()));
        // The confirmed record reaches the capture service.
        QTRY_COMPARE_WITH_TIMEOUT(DesktopContextService::instance().settings()->retentionDays(), 1,
                                  3000);
    }

    // The watch mode in force sends nothing; "selected" shows the watch lists and the warning
    // until something is picked; "everything" hides the lists and keeps their entries.
    void watchModeShowsTheWatchLists()
    {
        DesktopContextSettingsPage* page = open();
        ElegantSegmentedControl* mode = page->watchModeControl();
        QWidget* appsCard = shownNamed(page, QStringLiteral("desktopContextAllowedAppsCard"));
        const QString warning =
            QStringLiteral("Pick at least one app or site — right now I'm not watching anything.");
        clickSegment(mode, 0);
        QCOMPARE(m_env->service.requests().size(), 2);
        QVERIFY(!appsCard->isVisibleTo(page));

        // Writes go one at a time: once the change to "selected" has landed, a write for the
        // mode in force would have landed before it.
        QCoreApplication::processEvents();
        clickSegment(mode, 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefs), 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSaving(), 3000);
        QCOMPARE(m_env->service.requests().size(), 4);
        QVERIFY(appsCard->isVisibleTo(page));
        QVERIFY(textsUnder(page).contains(warning));
        QVERIFY(textsUnder(appsCard).contains(QStringLiteral("Nothing picked yet.")));

        answerNextPrompt(EntryList::watchedSites,
                         QStringLiteral("https://www.Docs.Example.com/a?b"));
        QTRY_COMPARE_WITH_TIMEOUT(page->settings()->allowedDomains().size(), 1, 3000);
        QCOMPARE(page->settings()->allowedDomains().at(0).value(),
                 QStringLiteral("docs.example.com"));
        QVERIFY(!textsUnder(page).contains(warning));

        mode->setFocus(Qt::TabFocusReason);
        QTest::keyClick(mode, Qt::Key_Home);
        QTRY_COMPARE_WITH_TIMEOUT(page->settings()->watchMode(), QStringLiteral("everything"),
                                  3000);
        QVERIFY(!appsCard->isVisibleTo(page));
        QCOMPARE(m_prefs["allowedDomains"].dump(), std::string(R"(["docs.example.com"])"));
    }

    void normalizesHosts_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("host");
        QTest::newRow("scheme, www, mixed case, path and query")
            << "  HTTPS://www.MyBank.Example.com/login/x?next=1 "
            << "mybank.example.com";
        QTest::newRow("port kept, path dropped") << "intranet.local:8443/wiki"
                                                 << "intranet.local:8443";
        QTest::newRow("query without a path") << "example.com?x=1"
                                              << "example.com";
        QTest::newRow("scheme alone") << "https://"
                                      << "";
        QTest::newRow("www alone") << "www."
                                   << "";
    }

    void normalizesHosts()
    {
        QFETCH(QString, answer);
        QFETCH(QString, host);
        QCOMPARE(DesktopContextSettingsPage::normalizeHost(answer), host);
    }

    // Answers that normalise to nothing add nothing and send nothing.
    void emptyWebsiteAnswersSendNothing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("blanks") << "   ";
        QTest::newRow("a scheme alone") << "https://";
        QTest::newRow("www alone") << "www.";
    }

    void emptyWebsiteAnswersSendNothing()
    {
        QFETCH(QString, answer);
        DesktopContextSettingsPage* page = open();
        answerNextPrompt(EntryList::offLimitsSites, answer);
        writeAfterwards(page);
        // The two reads of the load and the later write alone.
        QCOMPARE(m_env->service.requests().size(), 3);
        QVERIFY(page->settings()->excludedDomains().isEmpty());
    }

    // An app already listed in another case: the service is read, nothing is written and no
    // message shows.
    void listedAppInAnotherCaseSendsNoPut()
    {
        DesktopContextSettingsPage* page = open();
        answerNextPrompt(EntryList::offLimitsApps, QStringLiteral("Slack"), true);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("GET", kPrefs), 2, 3000);
        writeAfterwards(page);
        // The later write alone.
        QCOMPARE(m_env->service.count("PUT", kPrefs), 1);
        QCOMPARE(page->settings()->excludedApps().size(), 1);
        QVERIFY(shownToastTitles().isEmpty());
    }

    // The summary shows six chips at most while the picker offers every application not yet
    // listed; a summary of nothing stored says so whatever it lists.
    void summaryAndPicker()
    {
        m_env->service.on("GET", kSummary, FakeService::Reply::json(summaryWith(41, 9)));
        m_prefs["excludedApps"] = ordered_json::array({"APP2.EXE", "app 3"});
        DesktopContextSettingsPage* page = open();
        QWidget* seen = shownNamed(page, QStringLiteral("desktopContextSeenCard"));
        QVERIFY(textsUnder(seen).contains(QStringLiteral("41 screens captured, since Jan 5.")));
        QCOMPARE(seen->findChildren<ElegantToneChip*>().size(), 6);
        QCOMPARE(seen->findChildren<ElegantToneChip*>().at(0)->label(),
                 QStringLiteral("App 1 (9)"));

        QWidget* add = page->addButton(EntryList::offLimitsApps);
        QTest::mouseClick(add, Qt::LeftButton);
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = m_host->findChild<ElegantPopupMenu*>()), 2000);
        QCOMPARE(menu->items().size(), 8);
        QCOMPARE(menu->items().last().value.toString(), QStringLiteral("_manual"));
        // Choosing an application adds its display name.
        QTest::mouseClick(menu->rowWidget(0), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page->settings()->excludedApps().size(), 3, 3000);
        QCOMPARE(page->settings()->excludedApps().last().value(), QStringLiteral("App 1"));

        QCOMPARE(DesktopContextSettingsPage::pickerCandidates(std::nullopt, {}).size(), 0);
        m_env->service.on("GET", kSummary, FakeService::Reply::json(summaryWith(0, 3)));
        TestAwait::awaitTask(page->load());
        QTRY_VERIFY_WITH_TIMEOUT(shownNamed(page, QStringLiteral("desktopContextSeenCard")), 2000);
        QVERIFY(textsUnder(shownNamed(page, QStringLiteral("desktopContextSeenCard")))
                    .contains(QStringLiteral("Nothing captured yet.")));
    }

    // Declining the explanation leaves capture off and sends nothing.
    void declinedConsentSendsNothing()
    {
        DesktopContextSettingsPage* page = open();
        QTest::keyClick(page->masterSwitch(), Qt::Key_Space);
        ElegantDialogSurface* dialog = waitForDialog();
        QVERIFY(dialog);
        clickNamed(dialog, "dialogCancel");
        QTRY_VERIFY_WITH_TIMEOUT(!m_host->topEntry(OverlayHost::Layer::sheet), 2000);
        writeAfterwards(page);
        // The two reads of the load and the later write alone.
        QCOMPARE(m_env->service.requests().size(), 3);
        QVERIFY(!page->masterSwitch()->value());
        QVERIFY(!PreferencesStore::instance().contains(kConsentKey));
        QCOMPARE(DesktopContextService::instance().status(), DesktopContextStatus::unavailable);
    }

    // Switching on after consent: saved, then capture starts; when it cannot attach the
    // preference goes back off and the user is told. A failed save starts nothing.
    void switchingOn_data()
    {
        QTest::addColumn<bool>("canObserve");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("storedAfter");
        QTest::addColumn<bool>("switchAfter");
        QTest::addColumn<QString>("toast");
        QTest::newRow("capture starts") << true << false << true << true << QString();
        QTest::newRow("capture cannot attach")
            << false << false << false << false
            << QStringLiteral("I couldn't start watching your screen");
        QTest::newRow("save fails")
            << true << true << false << false << QStringLiteral("Couldn't save that change");
    }

    void switchingOn()
    {
        QFETCH(bool, canObserve);
        QFETCH(bool, saveFails);
        QFETCH(bool, storedAfter);
        QFETCH(bool, switchAfter);
        QFETCH(QString, toast);
        PreferencesStore::instance().setInt(kConsentKey, 1);
        // The plug-in decides whether capture can start.
        const auto plugin = ScriptedDesktopContextPlugin::install();
        plugin->answer = [canObserve](const QString& method, const QVariantMap&) {
            return method == u"startObserving" ? NativeCallResult::ok(canObserve)
                                               : NativeCallResult::ok();
        };
        m_failPuts = saveFails;
        DesktopContextSettingsPage* page = open();
        QTest::keyClick(page->masterSwitch(), Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefs),
                                  canObserve || saveFails ? 1 : 2, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSaving(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(page->masterSwitch()->value(), switchAfter, 2000);
        QCOMPARE(m_prefs["captureEnabled"].get<bool>(), storedAfter);
        QCOMPARE(page->masterSwitch()->value(), switchAfter);
        QCOMPARE(page->settings()->enabled(), storedAfter);
        if (toast.isEmpty()) {
            QVERIFY(shownToastTitles().isEmpty());
        } else {
            QVERIFY2(shownToastTitles().contains(toast), qPrintable(shownToastTitles().join(u',')));
        }
        if (saveFails) {
            // The probe never ran: capture was not asked to start.
            QCOMPARE(DesktopContextService::instance().capability().probeCount(), 0);
        }
        if (!canObserve) {
            const auto puts = m_env->service.requestsTo("PUT", kPrefs);
            QCOMPARE(puts.at(0).json()["captureEnabled"].get<bool>(), true);
        }
    }

    void switchingOffStopsCapture()
    {
        m_prefs["captureEnabled"] = true;
        DesktopContextService::instance().setStatus(DesktopContextStatus::idle);
        DesktopContextSettingsPage* page = open();
        QVERIFY(page->masterSwitch()->value());
        QTest::keyClick(page->masterSwitch(), Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(DesktopContextService::instance().status(),
                                  DesktopContextStatus::disabled, 3000);
        QCOMPARE(m_prefs["captureEnabled"].get<bool>(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!page->masterSwitch()->value(), 2000);
        QVERIFY(
            textsUnder(page).contains(QStringLiteral("I'm not watching your screen right now.")));
    }

    // A save asked for while a list edit is being written waits for it and is built on the
    // record it returned, so the new entry is not written over.
    void saveDuringAListEditKeepsTheEntry()
    {
        m_putDelay = std::chrono::milliseconds(600);
        DesktopContextSettingsPage* page = open();
        answerNextPrompt(EntryList::offLimitsApps, QStringLiteral("Zoom"), true);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefs), 1, 3000);
        ElegantSegmentedControl* retention = page->retentionControl();
        retention->setFocus(Qt::TabFocusReason);
        QTest::keyClick(retention, Qt::Key_End);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefs), 2, 4000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSaving(), 4000);
        QCOMPARE(m_prefs["excludedApps"].dump(), std::string(R"(["slack","Zoom"])"));
        QCOMPARE(m_prefs["retentionDays"].get<int>(), 30);
        QCOMPARE(page->settings()->excludedApps().size(), 2);
        QCOMPARE(page->settings()->retentionDays(), 30);
    }

    void removingAnEntry()
    {
        DesktopContextSettingsPage* page = open();
        auto* card = shownNamed(page, QStringLiteral("desktopContextExcludedAppsCard"));
        const auto rows = [card] {
            QList<DesktopContextExclusionRow*> shown;
            for (auto* row : card->findChildren<DesktopContextExclusionRow*>()) {
                if (row->isVisibleTo(card)) {
                    shown.append(row);
                }
            }
            return shown;
        };
        QCOMPARE(rows().size(), 1);
        QTest::mouseClick(rows().at(0)->removeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->settings()->excludedApps().isEmpty(), 3000);
        QCOMPARE(m_prefs["excludedApps"].dump(), std::string("[]"));
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 0, 2000);

        m_failPuts = true;
        m_prefs["excludedApps"] = ordered_json::array({"zoom"});
        TestAwait::awaitTask(page->load(true));
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 1, 2000);
        QTest::mouseClick(rows().at(0)->removeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("Couldn't update your off-limits list")),
            3000);
        QCOMPARE(page->settings()->excludedApps().size(), 1);
    }

    // A tap outside sends nothing; a confirmed deletion sends the box's state, reports the count
    // (0 when the reply has none) and reloads silently, whose failure shows the error view.
    void deletingEverything()
    {
        // A window captured before: the deletion takes it from this computer too.
        const auto plugin = ScriptedDesktopContextPlugin::install();
        plugin->foreground = QVariantMap{{QStringLiteral("application"), QStringLiteral("Editor")},
                                         {QStringLiteral("windowTitle"), QStringLiteral("notes")}};
        TestAwait::awaitTask(DesktopContextService::instance().enable());
        QTRY_VERIFY_WITH_TIMEOUT(DesktopContextService::instance().lastEvent().has_value(), 2000);
        DesktopContextSettingsPage* page = open();
        auto* button = page->findChild<QAbstractButton*>(QStringLiteral("desktopContextDeleteAll"));
        QTest::mouseClick(button, Qt::LeftButton);
        ElegantDialogSurface* dialog = waitForDialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY_WITH_TIMEOUT(!m_host->topEntry(OverlayHost::Layer::sheet), 2000);
        QCOMPARE(m_env->service.count("DELETE", "/desktop-context/events"), 0);
        QVERIFY(DesktopContextService::instance().lastEvent().has_value());
        // It cannot be undone: the question opens on Cancel, so Enter deletes nothing.
        QTest::mouseClick(button, Qt::LeftButton);
        dialog = waitForDialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isSettled());
        QCOMPARE(QApplication::focusWidget(),
                 dialog->findChild<QWidget*>(QStringLiteral("dialogCancel")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!m_host->topEntry(OverlayHost::Layer::sheet), 2000);
        QCOMPARE(m_env->service.count("DELETE", "/desktop-context/events"), 0);

        m_env->service.on("DELETE", "/desktop-context/events",
                          FakeService::Reply::json({{"ok", true}}));
        m_env->service.on("GET", kSummary, FakeService::Reply::json({{"message", "x"}}, 500));
        QTest::mouseClick(button, Qt::LeftButton);
        dialog = waitForDialog();
        QVERIFY(dialog);
        auto* check = dialog->findChild<DesktopContextCheckRow*>();
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(check->isChecked());
        clickNamed(dialog, "dialogConfirm");
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("DELETE", "/desktop-context/events"), 1,
                                  3000);
        const auto request = m_env->service.requestsTo("DELETE", "/desktop-context/events").at(0);
        QCOMPARE(request.query.queryItemValue(QStringLiteral("includeSummaries")),
                 QStringLiteral("true"));
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("Deleted 0 captured screens.")), 3000);
        QVERIFY(!DesktopContextService::instance().lastEvent().has_value());
        QVERIFY(!DesktopContextService::instance().currentContextForChat().has_value());
        QTRY_COMPARE_WITH_TIMEOUT(page->frame()->errorText(),
                                  QStringLiteral("Couldn't load your screen-awareness settings."),
                                  3000);
        QVERIFY(!page->masterSwitch());
    }

private:
    DesktopContextSettingsPage* open()
    {
        auto* page = new DesktopContextSettingsPage(
            std::make_unique<DesktopContextSettingsController>(DesktopContextService::instance()));
        m_host.reset(openOverlayWindow(page, QSize(1100, 2400)));
        if (!m_host) {
            return page;
        }
        // The list builds its row once it is laid out; callers check what they need.
        const bool loaded = QTest::qWaitFor(
            [page] { return !page->isLoading() && (page->masterSwitch() || page->errorText()); },
            5000);
        if (!loaded) {
            std::fprintf(stderr, "The page did not finish loading\n");
        }
        return page;
    }

    ElegantDialogSurface* waitForDialog()
    {
        ElegantDialogSurface* surface = nullptr;
        [[maybe_unused]] const bool shown = QTest::qWaitFor(
            [&] {
                auto* entry = m_host->topEntry(OverlayHost::Layer::sheet);
                surface = entry ? qobject_cast<ElegantDialogSurface*>(entry->content()) : nullptr;
                return surface != nullptr;
            },
            2000);
        return surface;
    }

    // A retention tap, waited for until its save has landed. The page writes one change at a
    // time, in the order they were asked for: once this one has landed, any write that an earlier
    // step asked for has landed too, so what the service holds then proves what was not sent.
    void writeAfterwards(DesktopContextSettingsPage* page)
    {
        // The steps before resume from the event loop (a dialog's answer does).
        QCoreApplication::processEvents();
        const int puts = m_env->service.count("PUT", kPrefs);
        clickSegment(page->retentionControl(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefs), puts + 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSaving(), 3000);
    }

    static void clickSegment(ElegantSegmentedControl* control, int index)
    {
        QTest::mouseClick(control, Qt::LeftButton, {},
                          control->segmentRect(index).center().toPoint());
    }

    static void clickNamed(QWidget* root, const char* name)
    {
        auto* button = root->findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Opens the list's add action (through the picker's manual entry for apps) and answers the
    // entry dialog with `answer` and Enter.
    void answerNextPrompt(EntryList list, const QString& answer, bool viaPicker = false)
    {
        auto* page = m_host->findChild<DesktopContextSettingsPage*>();
        QWidget* add = page->addButton(list);
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        if (viaPicker || list == EntryList::offLimitsApps || list == EntryList::watchedApps) {
            ElegantPopupMenu* menu = nullptr;
            QVERIFY(QTest::qWaitFor([&] { return (menu = m_host->findChild<ElegantPopupMenu*>()); },
                                    2000));
            QTest::mouseClick(menu->rowWidget(menu->rowCount() - 1), Qt::LeftButton);
        }
        ElegantDialogSurface* dialog = waitForDialog();
        QVERIFY(dialog);
        auto* field = dialog->findChild<ElegantTextField*>();
        QVERIFY(field);
        QTest::keyClicks(field->editor(), answer);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QVERIFY(
            QTest::qWaitFor([&] { return !m_host->topEntry(OverlayHost::Layer::sheet); }, 2000));
    }

    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<OverlayHost> m_host;
    ordered_json m_prefs;
    std::chrono::milliseconds m_putDelay{0};
    bool m_failPuts = false;
};

KELD_TEST(TestDesktopContextSettingsPage);
#include "tst_desktop_context_settings_page.moc"
