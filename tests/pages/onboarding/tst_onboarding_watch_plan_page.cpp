#include "plan_steps_support.h"

#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "pages/onboarding/onboarding_watch_plan_page.h"
#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/onboarding_http_override.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace {

const QByteArray kWatchOptions =
    "[{'label':'Few times a day','value':360},{'label':'Daily','value':1440},{'label':'Weekly',"
    "'value':10080}]";

QByteArray watchReady(const QByteArray& extra = {})
{
    return "{'data':{'status':'ready','timezone':'Asia/Kolkata','timezoneRegionLabel':'India',"
           "'sections':[{'key':'news','title':'News','kind':'news','rows':[{'candidateId':'n1',"
           "'label':'Food news','identifier':'https://a','rationale':'Openings "
           "nearby','forGoalIds':"
           "['g1','gone'],'defaultCadenceMinutes':360,'cadenceOptions':" +
           kWatchOptions +
           "},{'candidateId':'n2','identifier':'https://b','defaultCadenceMinutes':720,"
           "'cadenceOptions':" +
           kWatchOptions +
           "}]},{'key':'yt','title':'YouTube "
           "channels','kind':'youtube','rows':[{'candidateId':'y1',"
           "'label':'Asha','identifier':'https://yt/asha','cadenceOptions':[]}]},{'key':'void',"
           "'kind':'news','rows':[]}]" +
           extra + "}}";
}

// The first add field on screen (a redraw leaves the old ones hidden until deleted).
ElegantTextField* shownAddField(QWidget* root)
{
    for (ElegantTextField* field :
         root->findChildren<ElegantTextField*>(QStringLiteral("watch-add-field"))) {
        if (planOnScreen(field, root)) {
            return field;
        }
    }
    return nullptr;
}

PrimaryButton* shownCommit(QWidget* root)
{
    for (PrimaryButton* button :
         root->findChildren<PrimaryButton*>(QStringLiteral("watch-commit"))) {
        if (planOnScreen(button, root)) {
            return button;
        }
    }
    return nullptr;
}

struct WatchStage {
    LoopbackServiceHost host;
    PlanStepScheduler scheduler;
    QStringList routes;
    std::unique_ptr<OverlayHost> overlay;
    QPointer<OnboardingWatchPlanPage> page;

    WatchStage()
    {
        host.fake.on("GET", "/goals", planJson("{'data':[{'id':'g1','name':'Grow'}]}"));
    }

    void open(const QString& path = QStringLiteral("/onboarding/watch-plan"))
    {
        OnboardingWatchPlanPage::Params params;
        params.controller = planStepController<OnboardingWatchPlanPage>(path, &scheduler);
        params.go = [this](const QString& route) { routes.append(route); };
        page = new OnboardingWatchPlanPage(std::move(params));
        overlay.reset(openOverlayWindow(page, QSize(1000, 1400)));
    }

    [[nodiscard]] int reads() const { return host.fake.count("GET", "/onboarding/watch-plan"); }

    [[nodiscard]] PrimaryButton* commitButton() const { return shownCommit(page); }
};

} // namespace

class TestOnboardingWatchPlanPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    // Warming (one reply without "data") twice, then ready: one read 4 s after each answer,
    // never two at once, none after ready; a late "warming" changes nothing.
    void pollsUntilReady()
    {
        WatchStage stage;
        stage.host.fake.on(
            "GET", "/onboarding/watch-plan",
            QList<FakeService::Reply>{planJson("{'data':{'status':'warming','failures':[{'kind':"
                                               "'reddit','reason':'x'}]}}"),
                                      planJson("{'status':'ready'}"), planJson(watchReady()),
                                      planJson("{'data':{'status':'warming'}}")});
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::warming);
        QTRY_VERIFY(
            planShows(stage.page, QString::fromUtf8(OnboardingWatchPlanPage::kWarmingLine)));
        QTRY_VERIFY(planShows(stage.page,
                              QStringLiteral("I could not gather Reddit community suggestions")));
        QVERIFY(!stage.commitButton());
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{4000});
        QVERIFY(stage.scheduler.fireNext());
        QVERIFY(stage.scheduler.delays().isEmpty());
        QTRY_COMPARE(stage.scheduler.delays(), QList<qint64>{4000});
        QCOMPARE(stage.reads(), 2);
        QCOMPARE(stage.page->view(), OnboardingWatchPlanPage::View::warming);
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
        QVERIFY(stage.scheduler.delays().isEmpty());
        QCOMPARE(stage.reads(), 3);
        // The empty section is left out.
        QCOMPARE(stage.page->sections().size(), 2);
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Times shown in India time")));
        // The zone in use sends nothing.
        stage.page->chooseTimezone(QStringLiteral("Asia/Kolkata"));
        QVERIFY(!stage.page->isSavingTimezone());
        // A "warming" answer after ready (the re-read of a time-zone change) keeps the tables.
        stage.host.fake.on("PUT", "/user/profile", planJson("{'status':'success'}"));
        stage.page->toggleRow(0, 0);
        stage.page->chooseTimezone(QStringLiteral("UTC"));
        QTRY_VERIFY(!stage.page->isSavingTimezone());
        QCOMPARE(stage.host.fake.count("PUT", "/user/profile"), 1);
        QCOMPARE(stage.reads(), 4);
        QCOMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
        QVERIFY(!stage.page->sections().at(0).rows.at(0).selected);
        QVERIFY(stage.scheduler.delays().isEmpty());
    }

    void tableContents()
    {
        WatchStage stage;
        stage.host.fake.on("GET", "/onboarding/watch-plan", planJson(watchReady()));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Grow")));
        QVERIFY(!planShows(stage.page, QStringLiteral("gone")));
        // An unlabelled row is titled with its identifier, shown once (counted once it is on
        // screen, which may come a pass of the event loop after the plan's first texts).
        QTRY_COMPARE(planTexts(stage.page).count(QStringLiteral("https://b")), 1);
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("as it happens")));
        QStringList chips;
        for (ElegantDropdownButton* chip :
             stage.page->findChildren<ElegantDropdownButton*>(QStringLiteral("watch-cadence"))) {
            if (planOnScreen(chip, stage.page)) {
                chips.append(chip->label());
            }
        }
        QCOMPARE(chips, (QStringList{"Few times a day", "720m"}));
        stage.page->setCadence(0, 1, 1440);
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Daily")) ||
                    stage.page->sections().at(0).rows.at(1).cadenceLabel() ==
                        QStringLiteral("Daily"));
        QCOMPARE(stage.page->sections().at(0).rows.at(1).cadenceLabel(), QStringLiteral("Daily"));
        QCOMPARE(stage.commitButton()->text(), QStringLiteral("Watch these for me (3)"));
        for (int r = 0; r < 2; ++r) {
            stage.page->toggleRow(0, r);
        }
        stage.page->toggleRow(1, 0);
        QTRY_COMPARE(stage.commitButton()->text(), QStringLiteral("Watch these for me"));
        QVERIFY(!stage.commitButton()->isEnabled());
        // Unticked rows stay on screen.
        QCOMPARE(stage.page->sections().at(0).rows.size(), 2);
    }

    // Ticked rows only, in order; an added row copies the first row's cadence and has no id.
    void commitSendsTheTickedRows()
    {
        WatchStage stage;
        stage.host.fake.on("GET", "/onboarding/watch-plan", planJson(watchReady()));
        stage.host.fake.on("POST", "/onboarding/watch-plan/commit",
                           planJson("{'data':{'committedAt':'t'}}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
        stage.page->setCadence(0, 0, 1440);
        stage.page->toggleRow(0, 1);
        QTRY_VERIFY(shownAddField(stage.page) && shownAddField(stage.page)->editor());
        QTest::keyClicks(shownAddField(stage.page)->editor(), QStringLiteral("   "));
        QTest::keyClick(shownAddField(stage.page)->editor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(stage.page->sections().at(0).rows.size(), 2);
        QVERIFY(shownAddField(stage.page));
        shownAddField(stage.page)->setText(QString());
        QTest::keyClicks(shownAddField(stage.page)->editor(), QStringLiteral("  https://c "));
        QTest::keyClick(shownAddField(stage.page)->editor(), Qt::Key_Return);
        QTRY_COMPARE(stage.page->sections().at(0).rows.size(), 3);
        QTRY_VERIFY(shownAddField(stage.page) && shownAddField(stage.page)->text().isEmpty());
        QTRY_COMPARE(stage.commitButton()->text(), QStringLiteral("Watch these for me (3)"));
        QTest::mouseClick(stage.commitButton(), Qt::LeftButton);
        QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/watch-plan/commit"), 1);
        QCOMPARE(
            stage.host.fake.requestsTo("POST", "/onboarding/watch-plan/commit").first().body,
            planQ("{'rows':[{'kind':'news','identifier':'https://a','candidateId':'n1','label':"
                  "'Food news','cadenceMinutes':1440},{'kind':'news','identifier':'https://c',"
                  "'label':'https://c','cadenceMinutes':1440},{'kind':'youtube','identifier':"
                  "'https://yt/asha','candidateId':'y1','label':'Asha'}]}"));
        QTRY_VERIFY(stage.page->isConfirmed());
        QTRY_VERIFY(planShows(stage.page, QString::fromUtf8(OnboardingWatchPlanPage::kLockedIn)));
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{600});
        QVERIFY(stage.scheduler.fireNext());
        QCOMPARE(stage.routes, QStringList{"/onboarding/walker"});
    }

    void commitOutcomes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("409 locked before")
            << "/onboarding/watch-plan" << 409 << true << "Already locked in from an earlier pass."
            << QStringList{"/onboarding/walker"};
        QTest::newRow("409 preview stays")
            << "/_dev/watch-plan" << 409 << true << "Already locked in from an earlier pass."
            << QStringList{};
        QTest::newRow("400 error card")
            << "/onboarding/watch-plan" << 400 << false << "Something went wrong. Please try again."
            << QStringList{};
        QTest::newRow("500 error card")
            << "/onboarding/watch-plan" << 500 << false << "Something went wrong. Please try again."
            << QStringList{};
    }

    void commitOutcomes()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(bool, confirmed);
        QFETCH(QString, shown);
        QFETCH(QStringList, routes);
        WatchStage stage;
        stage.host.fake.on("GET", "/onboarding/watch-plan", planJson(watchReady()));
        stage.host.fake.on("POST", "/onboarding/watch-plan/commit",
                           planJson("{'message':'Bad rows'}", status));
        stage.open(path);
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
        stage.page->commit();
        QTRY_VERIFY(!stage.page->isCommitting());
        QTRY_COMPARE(stage.page->isConfirmed(), confirmed);
        QTRY_VERIFY(planShows(stage.page, shown));
        if (!confirmed) {
            QVERIFY(stage.page->hasCommitError());
            QVERIFY(!planShows(stage.page, QStringLiteral("Bad rows")));
            QVERIFY(stage.commitButton()->isEnabled());
            QVERIFY(stage.scheduler.delays().isEmpty());
            return;
        }
        QVERIFY(stage.scheduler.fireNext());
        QCOMPARE(stage.routes, routes);
    }

    // During a demonstration the zone is taken without touching the account's profile, and the
    // plan is read again from the demonstration.
    void timezoneChangeDuringADemonstration()
    {
        WatchStage stage;
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), false, 8);
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
        stage.page->chooseTimezone(QStringLiteral("Europe/London"));
        QTRY_VERIFY(!stage.page->isSavingTimezone());
        QVERIFY(!shownToastTitles().contains(
            QString::fromUtf8(OnboardingWatchPlanPage::kTimezoneFailed)));
        QVERIFY(stage.host.fake.requests().isEmpty());
        OnboardingHttpOverride::clear();
    }

    // A new zone is saved on the profile and the plan read again, keeping what the user did;
    // a failed save shows the toast and reads nothing.
    void timezoneChange()
    {
        WatchStage stage;
        stage.host.fake.on(
            "GET", "/onboarding/watch-plan",
            QList<FakeService::Reply>{planJson(watchReady()),
                                      planJson(watchReady().replace("'India'", "'UK'"))});
        stage.host.fake.on(
            "PUT", "/user/profile",
            QList<FakeService::Reply>{planJson("{'status':'success'}"), planJson("{}", 500)});
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
        stage.page->toggleRow(0, 1);
        stage.page->addCustomRow(0, QStringLiteral("https://mine"));
        stage.page->chooseTimezone(QStringLiteral("Europe/London"));
        QVERIFY(stage.page->isSavingTimezone());
        QTRY_VERIFY(!stage.page->isSavingTimezone());
        QCOMPARE(stage.host.fake.requestsTo("PUT", "/user/profile").first().body,
                 planQ("{'timezone':'Europe/London'}"));
        QCOMPARE(stage.reads(), 2);
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Times shown in UK time")));
        QVERIFY(!stage.page->sections().at(0).rows.at(1).selected);
        QCOMPARE(stage.page->sections().at(0).rows.size(), 3);
        QCOMPARE(stage.page->sections().at(0).rows.at(2).identifier,
                 QStringLiteral("https://mine"));

        stage.page->chooseTimezone(QStringLiteral("UTC"));
        QTRY_VERIFY(shownToastTitles().contains(
            QString::fromUtf8(OnboardingWatchPlanPage::kTimezoneFailed)));
        QTRY_VERIFY(!stage.page->isSavingTimezone());
        QCOMPARE(stage.reads(), 2);
        QVERIFY(
            stage.page->findChild<ElegantDropdownButton*>(QStringLiteral("watch-timezone-change")));
    }

    // The row editor's kept proposal changes the row on the page only.
    void rowEditorPatch()
    {
        WatchStage stage;
        stage.host.fake.on("GET", "/onboarding/watch-plan", planJson(watchReady()));
        stage.host.fake.on("POST", "/onboarding/patch-row",
                           planJson("{'data':{'patched':{'label':'Food and drink news',"
                                    "'cadenceMinutes':1440,'selected':'no'},'previous':{'label':"
                                    "'Food news'},'summary':'Broader.'}}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
        auto* editor = stage.page->findChild<RowEditAffordance*>();
        QVERIFY(editor);
        editor->openPanel();
        editor->instructionField()->setText(QStringLiteral("include drinks"));
        editor->submit();
        QTRY_VERIFY(editor->patchResult());
        const nlohmann::ordered_json sent =
            stage.host.fake.requestsTo("POST", "/onboarding/patch-row").first().json();
        QCOMPARE(QString::fromStdString(sent.dump()),
                 QString::fromUtf8(planQ("{'surface':'watch-row','instruction':'include drinks',"
                                         "'row':{'candidateId':'n1','kind':'news','identifier':"
                                         "'https://a','label':'Food news','cadenceMinutes':360,"
                                         "'selected':true}}")));
        editor->accept();
        QTRY_COMPARE(stage.page->sections().at(0).rows.at(0).label,
                     QStringLiteral("Food and drink news"));
        QCOMPARE(stage.page->sections().at(0).rows.at(0).cadenceMinutes, 1440);
        QVERIFY(stage.page->sections().at(0).rows.at(0).selected);
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Food and drink news")));
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/watch-plan/commit"), 0);
    }

    // An empty ready plan: the kind chosen in the card makes the first section.
    void emptyPlanCard()
    {
        WatchStage stage;
        stage.host.fake.on("GET", "/onboarding/watch-plan",
                           planJson("{'data':{'status':'ready','sections':[],'automatic':[{'label':"
                                    "'Your reviews','provider':'g'}]}}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
        QTRY_VERIFY(
            planShows(stage.page, QStringLiteral("I did not find anything worth watching yet.")));
        QTRY_VERIFY(
            planShows(stage.page, QStringLiteral("Watched automatically, nothing to choose")));
        QVERIFY(!stage.page->findChild<QWidget*>(QStringLiteral("watch-timezone-strip")));
        QVERIFY(!stage.commitButton()->isEnabled());
        stage.page->setEmptyKind(QStringLiteral("keyword"));
        stage.page->addEmptyRow(QStringLiteral("  acme bakery "));
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Keywords")));
        QCOMPARE(stage.page->sections().size(), 1);
        QCOMPARE(stage.page->sections().first().rows.first().cadenceMinutes, 720);
        QTRY_COMPARE(stage.commitButton()->text(), QStringLiteral("Watch these for me (1)"));
        QTRY_VERIFY(!stage.page->findChild<QWidget*>(QStringLiteral("watch-empty-card")));
    }

    // A failed first read shows the error card; the poll of a warming plan goes on.
    void loadFailure()
    {
        WatchStage stage;
        stage.host.fake.on("GET", "/onboarding/watch-plan",
                           QList<FakeService::Reply>{planJson("{'data':{'status':'warming'}}"),
                                                     planJson("{}", 500), planJson(watchReady())});
        stage.open(QStringLiteral("/_dev/watch-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::warming);
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::loadFailed);
        QTRY_VERIFY(
            planShows(stage.page, QStringLiteral("I had trouble loading your watch suggestions.")));
        QTRY_COMPARE(stage.scheduler.delays(), QList<qint64>{4000});
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.page->view(), OnboardingWatchPlanPage::View::ready);
    }
};

KELD_TEST(TestOnboardingWatchPlanPage);
#include "tst_onboarding_watch_plan_page.moc"
