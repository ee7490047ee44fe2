#include "support/await_task.h"
#include "support/danger_paint.h"
#include "support/dialog_wait.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/wheel_pull.h"

#include "services/tst_dio_client_support.h"

#include "pages/goals/goal_library_page.h"
#include "pages/goals/input_streams_page.h"
#include "pages/goals/subjects_page.h"
#include "services/app_wide/entity_refresh_bus.h"
#include "state/active_screen_context.h"
#include "state/goals/goal_library_controller.h"
#include "state/goals/input_streams_controller.h"
#include "state/goals/watched_subjects_controller.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/template_library_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/chat/screen_context_deeplink_button.h"
#include "widgets/goals/input_stream_card.h"
#include "widgets/goals/subject_card.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace WatchPagesTest {

using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

QStringList watchTexts(const QWidget* root)
{
    QStringList out;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    for (const ClampedTextLabel* label : root->findChildren<ClampedTextLabel*>()) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    return out;
}

Json watchStream(const char* id, const char* status, Json extra = Json::object())
{
    Json row = {{"id", id},
                {"name", "Marketing subreddit"},
                {"provider", "reddit"},
                {"source", "marketing"},
                {"kind", "POLL"},
                {"status", status},
                {"cadenceMinutes", 60}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        row[it.key()] = it.value();
    }
    return row;
}

Json watchStreams(const Json& rows)
{
    return Json{{"status", "ok"}, {"data", {{"items", rows}, {"total", rows.size()}}}};
}

Json watchSubjects(const Json& rows)
{
    return Json{{"data", rows}};
}

} // namespace WatchPagesTest

using namespace WatchPagesTest;

// The goal library, the watched subjects and the input streams pages against the fake service.
class TestWatchPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_pushed.clear();
        m_seeds.clear();
    }
    void cleanup() { m_fixture.tearDown(); }

    // "Use this goal" opens a new chat with the trimmed intent as its draft and the entry as
    // its context.
    void libraryHandsTheEntryToTheChat()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", u"/goals/library"_s,
            Reply::json(Json{{"status", "success"},
                             {"data",
                              {{"items", Json::array({{{"tag", "fill-calendar"},
                                                       {"title", "Fill the calendar"},
                                                       {"summary", "Booked hours every week."},
                                                       {"category", "growth"},
                                                       {"metricLabel", ""},
                                                       {"targetHint", "40 hours a week"},
                                                       {"intent", "  fill my calendar "}}})}}}}));
        QString location;
        ConversationHandoff handoff;
        ScreenContextDeeplinkButton::setNavigator(
            [&](QWidget*, const QString& to, const ConversationHandoff& given) {
                location = to;
                handoff = given;
            });
        auto* page = new GoalLibraryPage(
            {std::make_unique<GoalLibraryController>(GoalLibraryController::Inputs{})});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        TextActionButton* use = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((use = page->findChild<TextActionButton*>(u"goalLibraryUse"_s)),
                                 5000);
        // The entry's card shows once the grid has laid it out, which may be a turn after its
        // button exists.
        QTRY_VERIFY_WITH_TIMEOUT(watchTexts(page).contains(u"40 hours a week"_s), 5000);
        QTest::mouseClick(use, Qt::LeftButton);
        ScreenContextDeeplinkButton::setNavigator({});
        QCOMPARE(location, u"/conversation/new"_s);
        QCOMPARE(handoff.seedText.value_or(QString()),
                 u"I'd like to add a goal — fill my calendar "_s);
        QVERIFY(handoff.screenSnapshot);
        QCOMPARE(handoff.screenSnapshot->modules().first().moduleId(), u"goal_library.entry"_s);
    }

    // Sorted by name; both lists failing shows the error card, whose "Retry" loads again.
    void subjectsListAndError()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/subjects"_s, Reply::json(Json{{"message", "down"}}, 500));
        fake.on("GET", u"/user/operates-subjects"_s, Reply::json(Json{{"message", "down"}}, 500));
        auto* page = new SubjectsPage(subjectsEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::error, 5000);
        QVERIFY(watchTexts(page).contains(u"I had trouble loading what you're watching"_s));
        fake.on(
            "GET", u"/subjects"_s,
            Reply::json(watchSubjects(Json::array({{{"id", "s1"}, {"name", "beta"}},
                                                   {{"id", "s2"}, {"name", "Alpha"}},
                                                   {{"id", "s3"}, {"name", "alpha centre"}}}))));
        PrimaryButton* retry = page->findChild<PrimaryButton*>(u"subjectsRetry"_s);
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        page->list()->layoutNow();
        QStringList names;
        for (int i = 0; i < 3; ++i) {
            QWidget* row = page->list()->rowWidget(i);
            QVERIFY(row);
            names.append(row->findChild<StyledTextLabel*>(u"subjectName"_s)->text());
        }
        QCOMPARE(names, QStringList({u"Alpha"_s, u"alpha centre"_s, u"beta"_s}));
        const std::optional<ScreenSnapshot> snapshot = page->contextView()->buildSnapshot();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->modules().first().summary().value_or(QString()), u"3 subjects"_s);
    }

    // Every body pulls: the empty card and the error card load again as the list does.
    void subjectsPullOverEveryBody_data()
    {
        QTest::addColumn<bool>("failFirst");
        QTest::newRow("over the error card") << true;
        QTest::newRow("over the empty card") << false;
    }
    void subjectsPullOverEveryBody()
    {
        QFETCH(bool, failFirst);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/subjects"_s,
                QList<Reply>{
                    failFirst ? Reply::json(Json{{"message", "down"}}, 500)
                              : Reply::json(watchSubjects(Json::array())),
                    Reply::json(watchSubjects(Json::array({{{"id", "s1"}, {"name", "Acme"}}})))});
        if (failFirst) {
            fake.on("GET", u"/user/operates-subjects"_s,
                    Reply::json(Json{{"message", "down"}}, 500));
        }
        auto* page = new SubjectsPage(subjectsEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        const PageStates::Phase first =
            failFirst ? PageStates::Phase::error : PageStates::Phase::empty;
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), first, 5000);
        WheelPull::pullDown(page->states());
        QTRY_COMPARE(fake.count("GET", u"/subjects"_s), 2);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        page->list()->layoutNow();
        QVERIFY(page->list()->rowWidget(0));
    }

    // A user who may not manage subjects gets no way to stop or start watching.
    void subjectsWithoutTheRight()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/subjects"_s,
                Reply::json(watchSubjects(Json::array({{{"id", "s1"}, {"name", "Acme"}}}))));
        auto* page = new SubjectsPage(subjectsEnvironment(false));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        page->list()->layoutNow();
        QVERIFY(page->findChild<SubjectCard*>());
        QVERIFY(!page->findChild<TopBarIconButton*>(u"subjectMore"_s));
        QVERIFY(!page->findChild<TopBarIconButton*>(u"subjectsWatchNew"_s));
    }

    // Stopping asks first, with Cancel in the focus and "Stop watching" in the danger colour:
    // Enter keeps watching; only the red button deletes, once, and reloads.
    void subjectsStopAfterConfirmation()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/subjects"_s,
                Reply::json(watchSubjects(Json::array({{{"id", "s1"}, {"name", "Acme"}}}))));
        fake.on("DELETE", u"/subjects/s1"_s, Reply::empty(404));
        fake.on("DELETE", u"/user/operates-subjects/s1"_s, Reply::empty(204));
        auto* page = new SubjectsPage(subjectsEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        AsyncErrors::detach(page->stopWatching(u"s1"_s));
        ElegantDialogSurface* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (dialog = host->findChild<ElegantDialogSurface*>()); },
                                2000));
        QVERIFY(watchTexts(dialog).contains(u"Stop watching \"Acme\"?"_s));
        QCOMPARE(fake.count("DELETE", u"/subjects/s1"_s), 0);
        QTRY_VERIFY(dialog->isSettled());
        QCOMPARE(QApplication::focusWidget(), dialog->findChild<QWidget*>(u"dialogCancel"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        QCOMPARE(fake.count("DELETE", u"/user/operates-subjects/s1"_s), 0);

        AsyncErrors::detach(page->stopWatching(u"s1"_s));
        dialog = waitForShownDialog(host.get());
        QVERIFY(dialog);
        auto* confirm = dialog->findChild<QWidget*>(u"dialogConfirm"_s);
        QVERIFY(confirm);
        QVERIFY(paintsDanger(confirm));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("DELETE", u"/user/operates-subjects/s1"_s), 1, 3000);
        QTRY_COMPARE(fake.count("GET", u"/subjects"_s), 2);
    }

    // The title, the request and the rules link of each way in.
    void streamsTitleAndRulesLink()
    {
        FakeService& fake = m_fixture.fake();
        const Json rule = {{"id", "r1"}, {"summary", "Reply to complaints"}, {"scope", "x"}};
        fake.on("GET", u"/bios/input-streams"_s,
                Reply::json(watchStreams(Json::array({watchStream(
                    "i1", "ACTIVE", {{"trackingBehavior", true}, {"boundDecisions", {rule}}})}))));
        auto* page = new InputStreamsPage(streamsEnvironment(u"reddit"_s));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        QCOMPARE(page->controller().title(), u"Reddit — what I'm watching"_s);
        TextActionButton* link = page->findChild<TextActionButton*>(u"streamsRulesLink"_s);
        QVERIFY(link);
        QTRY_VERIFY(link->isVisibleTo(page));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(m_pushed, QStringList({u"/decisions?scope=watch:reddit"_s}));
        page->list()->layoutNow();
        QVERIFY(watchTexts(page).contains(u"Reddit — r/marketing"_s));
        QVERIFY(watchTexts(page).contains(u"Checking every hour"_s));
        const std::optional<ScreenSnapshot> snapshot = page->contextView()->buildSnapshot();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->modules().first().moduleId(), u"input-streams.list"_s);
        QCOMPARE(snapshot->modules().first().summary().value_or(QString()), u"1 active"_s);
    }

    // "Stop watching" asks on "Keep watching": Enter sends nothing; the red button archives.
    void streamsStopAsksOnKeepWatching()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/bios/input-streams"_s,
                Reply::json(watchStreams(Json::array({watchStream("i1", "ACTIVE")}))));
        fake.on("PATCH", u"/bios/input-streams/i1"_s, Reply::json(Json{{"status", "ok"}}));
        auto* page = new InputStreamsPage(streamsEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        AsyncErrors::detach(page->stop(u"i1"_s));
        ElegantDialogSurface* dialog = waitForShownDialog(host.get());
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isSettled());
        auto* keep = dialog->findChild<QAbstractButton*>(u"dialogCancel"_s);
        QVERIFY(keep);
        QCOMPARE(keep->text(), u"Keep watching"_s);
        QCOMPARE(QApplication::focusWidget(), keep);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        QCOMPARE(fake.count("PATCH", u"/bios/input-streams/i1"_s), 0);

        AsyncErrors::detach(page->stop(u"i1"_s));
        dialog = waitForShownDialog(host.get());
        QVERIFY(dialog);
        auto* confirm = dialog->findChild<QWidget*>(u"dialogConfirm"_s);
        QVERIFY(confirm);
        QVERIFY(paintsDanger(confirm));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("PATCH", u"/bios/input-streams/i1"_s), 1, 3000);
    }

    // The cadence chooser is a dialog over the page (not a sheet): its title, the current cadence
    // marked and in the focus; Escape changes nothing; a choice closes it and sends its minutes.
    void streamsCadenceIsADialog()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/bios/input-streams"_s,
                Reply::json(watchStreams(Json::array({watchStream("i1", "ACTIVE")}))));
        fake.on("PATCH", u"/bios/input-streams/i1"_s, Reply::json(Json{{"status", "ok"}}));
        auto* page = new InputStreamsPage(streamsEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        for (const bool choose : {false, true}) {
            AsyncErrors::detach(page->promptCadence(u"i1"_s));
            ElegantDialogSurface* dialog = waitForShownDialog(host.get());
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->isSettled());
            QVERIFY(watchTexts(dialog).contains(u"How often should I check this?"_s));
            const QList<QWidget*> choices =
                dialog->findChildren<QWidget*>(u"streamsCadenceChoice"_s);
            QCOMPARE(choices.size(), 5);
            QCOMPARE(QApplication::focusWidget(), choices.at(2));
            QCOMPARE(choices.at(2)->accessibleName(), u"Every hour"_s);
            if (choose) {
                QTest::mouseClick(choices.at(3), Qt::LeftButton);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
            QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        }
        QTRY_COMPARE(fake.requestsTo("PATCH", u"/bios/input-streams/i1"_s).size(), 1);
        QCOMPARE(fake.requestsTo("PATCH", u"/bios/input-streams/i1"_s)
                     .first()
                     .json()
                     .value("cadenceMinutes", 0),
                 360);
    }

    // A failed pause says so in a red bar and announces nothing.
    void streamsPauseFailureSaysSo()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/bios/input-streams"_s,
                Reply::json(watchStreams(Json::array({watchStream("i1", "ACTIVE")}))));
        fake.on("PATCH", u"/bios/input-streams/i1"_s, Reply::json(Json{{"message", "no"}}, 500));
        auto* page = new InputStreamsPage(streamsEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        const qint64 version = EntityRefreshBus::instance().sourceAdaptersVersion();
        TestAwait::awaitTask(page->controller().pause(u"i1"_s));
        QCOMPARE(EntityRefreshBus::instance().sourceAdaptersVersion(), version);
        const auto barShown = [] {
            for (const ToastRecord& toast : ToastLog::entries()) {
                if (toast.title == u"I couldn't pause that one — please try again."_s ||
                    toast.message == u"I couldn't pause that one — please try again."_s) {
                    return toast.variant == ToastVariant::error;
                }
            }
            return false;
        };
        QTRY_VERIFY(barShown());
        QCOMPARE(fake.count("GET", u"/bios/input-streams"_s), 1);
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        FakeService& fake = m_fixture.fake();
        const QString tag = Gallery::tag(dark, 1.0);
        auto shoot = [&](QWidget* page, const QString& name, QSize size,
                         const std::function<bool()>& ready) {
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 5000);
            finishAnimations(host.get());
            QTest::qWait(50);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), name + tag, size).isEmpty());
        };

        fake.on("GET", u"/goals/library"_s,
                Reply::json(Json{
                    {"status", "success"},
                    {"data",
                     {{"items", Json::array({{{"tag", "t1"},
                                              {"title", "Fill the calendar"},
                                              {"summary", "Keep booked hours high every week."},
                                              {"category", "growth"},
                                              {"metricLabel", "Booked hours"},
                                              {"targetHint", "40 a week"},
                                              {"intent", "fill my calendar"}},
                                             {{"tag", "t2"},
                                              {"title", "Cut no-shows"},
                                              {"summary", "Fewer missed appointments."},
                                              {"category", "operations"},
                                              {"metricLabel", "No-show rate"},
                                              {"targetHint", ""},
                                              {"intent", "cut no-shows"}},
                                             {{"tag", "t3"},
                                              {"title", "Win the ward"},
                                              {"summary", "A majority in the next election."},
                                              {"category", ""},
                                              {"intent", "win my ward"}}})}}}}));
        auto* library = new GoalLibraryPage(
            {std::make_unique<GoalLibraryController>(GoalLibraryController::Inputs{})});
        shoot(library, u"goal_library_"_s, QSize(1100, 900), [library] {
            return !library->controller().isLoading() &&
                   library->findChild<TextActionButton*>(u"goalLibraryUse"_s);
        });

        fake.on("GET", u"/subjects"_s,
                Reply::json(watchSubjects(Json::array(
                    {{{"id", "s1"},
                      {"name", "Acme Bakery"},
                      {"category", "SELF"},
                      {"aliases", {"Acme", "Acme Bakes", "The Bakery on 5th"}}},
                     {{"id", "s2"},
                      {"name", "Coimbatore South"},
                      {"category", "region"},
                      {"canonicalId", "geo:in:tn:cbe-s"},
                      {"metadata", {{"population", "3.1 lakh"}, {"wards", 12}, {"note", " "}}}},
                     {{"id", "s3"}, {"name", "Monsoon flooding"}, {"category", "PHENOMENON"}},
                     {{"id", "s4"}, {"name", "The Hindu"}, {"category", "media_outlet"}}}))));
        auto* subjects = new SubjectsPage(subjectsEnvironment());
        shoot(subjects, u"subjects_list_"_s, QSize(1000, 800), [subjects] {
            if (subjects->states()->phase() != PageStates::Phase::content) {
                return false;
            }
            subjects->toggleExpanded(u"s2"_s);
            subjects->list()->layoutNow();
            return true;
        });
        fake.on("GET", u"/subjects"_s, Reply::json(watchSubjects(Json::array())));
        auto* noSubjects = new SubjectsPage(subjectsEnvironment());
        shoot(noSubjects, u"subjects_empty_"_s, QSize(1000, 600),
              [noSubjects] { return noSubjects->states()->phase() == PageStates::Phase::empty; });
        fake.on("GET", u"/subjects"_s, Reply::json(Json{{"message", "down"}}, 500));
        fake.on("GET", u"/user/operates-subjects"_s, Reply::json(Json{{"message", "down"}}, 500));
        auto* failed = new SubjectsPage(subjectsEnvironment());
        shoot(failed, u"subjects_error_"_s, QSize(1000, 600),
              [failed] { return failed->states()->phase() == PageStates::Phase::error; });

        const Json rule = {{"id", "r1"}, {"summary", "Reply to complaints"}, {"scope", "x"}};
        fake.on(
            "GET", u"/bios/input-streams"_s,
            Reply::json(watchStreams(Json::array(
                {watchStream("i1", "ACTIVE",
                             {{"trackingBehavior", true},
                              {"boundDecisions", {rule}},
                              {"description", "Posts that mention bakeries in the city."},
                              {"subjectId", "s1"},
                              {"subject", {{"name", "Acme Bakery"}}},
                              {"tags", {"local", "food"}}}),
                 watchStream(
                     "i2", "PAUSED",
                     {{"provider", "twitter"}, {"source", "acmebakes"}, {"cadenceMinutes", 1440}}),
                 watchStream("i3", "FAILED",
                             {{"provider", "webhook_generic"},
                              {"kind", "WEBHOOK"},
                              {"source", ""},
                              {"name", "Orders webhook"},
                              {"lastError", "The endpoint answered 401 three times."}})}))));
        auto* streams = new InputStreamsPage(streamsEnvironment());
        shoot(streams, u"input_streams_list_"_s, QSize(1100, 900), [streams] {
            if (streams->states()->phase() != PageStates::Phase::content) {
                return false;
            }
            if (!streams->controller().isExpanded(u"i1"_s)) {
                streams->controller().toggleExpanded(u"i1"_s);
            }
            streams->list()->layoutNow();
            return true;
        });
        // The cadence dialog and the stop-watching question over the list.
        for (const bool stopping : {false, true}) {
            auto* asked = new InputStreamsPage(streamsEnvironment());
            std::unique_ptr<OverlayHost> host(openOverlayWindow(asked, QSize(1100, 700)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_COMPARE_WITH_TIMEOUT(asked->states()->phase(), PageStates::Phase::content, 5000);
            AsyncErrors::detach(stopping ? asked->stop(u"i1"_s) : asked->promptCadence(u"i1"_s));
            ElegantDialogSurface* dialog = waitForShownDialog(host.get());
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->isSettled());
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(
                         host.get(),
                         (stopping ? u"input_streams_stop_"_s : u"input_streams_cadence_"_s) + tag,
                         host->size())
                         .isEmpty());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        }
        fake.on("GET", u"/bios/input-streams"_s, Reply::json(watchStreams(Json::array())));
        auto* noStreams = new InputStreamsPage(streamsEnvironment());
        shoot(noStreams, u"input_streams_empty_"_s, QSize(1100, 600),
              [noStreams] { return noStreams->states()->phase() == PageStates::Phase::empty; });
        fake.on("GET", u"/bios/input-streams"_s, Reply::json(Json{{"message", "down"}}, 500));
        auto* streamsFailed = new InputStreamsPage(streamsEnvironment());
        shoot(streamsFailed, u"input_streams_error_"_s, QSize(1100, 600), [streamsFailed] {
            return streamsFailed->states()->phase() == PageStates::Phase::error;
        });
        fake.on("GET", u"/bios/input-streams"_s, Reply::hanging());
        auto* streamsLoading = new InputStreamsPage(streamsEnvironment());
        shoot(streamsLoading, u"input_streams_loading_"_s, QSize(1100, 600), [] { return true; });
    }

private:
    SubjectsPage::Environment subjectsEnvironment(bool mayManage = true)
    {
        SubjectsPage::Environment environment;
        environment.controller = std::make_unique<WatchedSubjectsController>(
            WatchedSubjectsController::Inputs{.bus = &EntityRefreshBus::instance()});
        environment.mayManage = mayManage;
        environment.focusComposer = [this](const QString& seed) { m_seeds.append(seed); };
        environment.screenContext = [this] { return &m_screen; };
        return environment;
    }

    InputStreamsPage::Environment streamsEnvironment(std::optional<QString> provider = std::nullopt)
    {
        InputStreamsPage::Environment environment;
        environment.controller =
            std::make_unique<InputStreamsController>(InputStreamsController::Inputs{
                .provider = std::move(provider), .bus = &EntityRefreshBus::instance()});
        environment.focusComposer = [this](const QString& seed) { m_seeds.append(seed); };
        environment.push = [this](const QString& to) { m_pushed.append(to); };
        environment.screenContext = [this] { return &m_screen; };
        return environment;
    }

    DioTestSupport::Fixture m_fixture;
    ActiveScreenContext m_screen;
    QStringList m_pushed;
    QStringList m_seeds;
};

KELD_TEST(TestWatchPages);
#include "tst_watch_pages.moc"
