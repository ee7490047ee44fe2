#include "plan_steps_support.h"

#include "support/loopback_service_host.h"
#include "support/replies_read.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "pages/onboarding/onboarding_plan_sheet_page.h"
#include "pages/onboarding/onboarding_review_plan_page.h"
#include "pages/onboarding/onboarding_rules_plan_page.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QTest>

#include <memory>

namespace {

const QByteArray kTwoSheets =
    "{'data':{'sheets':[{'sheetId':'a/b c','title':'Win back quiet customers','goalIds':['g1'],"
    "'rows':[{'key':'days','type':'threshold','label':'Quiet for','value':30,'editableKeys':["
    "'value']}],'questions':[{'key':'budget','label':'Can I spend on ads?','kind':'budget',"
    "'answer':'yes:25000'}]},{'sheetId':'s2','title':'Grow the list','rows':[{'key':'channel',"
    "'type':'choice','label':'Channel','value':'Email','editableKeys':['value']}]}]}}";

template <class Page> struct PlanStage : PlanStepStage<Page> {
    void open(const QString& path, bool inOverlay = false)
    {
        this->makePage(path);
        if (inOverlay) {
            this->overlay.reset(openOverlayWindow(this->page.get(), QSize(1000, 900)));
            return;
        }
        this->page->resize(1000, 900);
        this->page->show();
    }
};

PrimaryButton* planButton(QWidget* root, const QString& name, int nth = 0)
{
    const QList<PrimaryButton*> buttons = root->findChildren<PrimaryButton*>(name);
    int seen = 0;
    for (PrimaryButton* button : buttons) {
        if (button->isHidden()) {
            continue;
        }
        if (seen++ == nth) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

class TestOnboardingPlanSteps final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    // Generating twice, then the sheets: one read at a time, 4 s after each answer; a late
    // "generating" after the sheets showed changes nothing.
    void generatingPollsThenShowsSheets()
    {
        PlanStage<OnboardingPlanSheetPage> stage;
        stage.host.fake.on("GET", "/onboarding/plan-sheets",
                           QList<FakeService::Reply>{planJson("{'data':{'status':'generating'}}"),
                                                     planJson("{'data':{'status':'generating'}}"),
                                                     planJson(kTwoSheets),
                                                     planJson("{'data':{'status':'generating'}}")});
        stage.open(QStringLiteral("/onboarding/plan-sheets"));
        QTRY_VERIFY(stage.page->isWarming());
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingPlanSheetPage::kWarmingLine)));
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{4000});
        QVERIFY(stage.scheduler.fireNext());
        // While that read is out no further read is planned.
        QVERIFY(stage.scheduler.delays().isEmpty());
        QTRY_COMPARE(stage.scheduler.delays(), QList<qint64>{4000});
        QCOMPARE(stage.host.fake.count("GET", "/onboarding/plan-sheets"), 2);
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.page->view(), OnboardingPlanSheetPage::View::ready);
        QCOMPARE(stage.page->sheets().size(), 2);
        QVERIFY(stage.scheduler.delays().isEmpty());
        QCOMPARE(stage.host.fake.count("GET", "/onboarding/plan-sheets"), 3);
        QVERIFY(
            !planShows(stage.page.get(), QString::fromUtf8(OnboardingPlanSheetPage::kWarmingLine)));
    }

    // A read still out when a reload answers is dropped: the newest read wins.
    void lateGeneratingAfterReloadChangesNothing()
    {
        PlanStage<OnboardingPlanSheetPage> stage;
        stage.host.fake.on("GET", "/onboarding/plan-sheets",
                           QList<FakeService::Reply>{planJson("{'data':{'status':'generating'}}"),
                                                     planJson("{'data':{'status':'generating'}}")
                                                         .withDelay(std::chrono::milliseconds(400)),
                                                     planJson(kTwoSheets)});
        stage.open(QStringLiteral("/onboarding/plan-sheets"));
        QTRY_VERIFY(stage.page->isWarming());
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.host.fake.count("GET", "/onboarding/plan-sheets"), 2);
        stage.page->reload();
        QTRY_COMPARE(stage.page->view(), OnboardingPlanSheetPage::View::ready);
        // The slow "generating" answer lands after the sheets.
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QCOMPARE(stage.page->view(), OnboardingPlanSheetPage::View::ready);
        QCOMPARE(stage.page->sheets().size(), 2);
        QVERIFY(stage.scheduler.delays().isEmpty());
    }

    void readOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("shown");
        QTest::newRow("409 no goals")
            << 409 << int(OnboardingPlanSheetPage::View::noGoals) << "Pick your goals first";
        QTest::newRow("404 nothing to plan") << 404 << int(OnboardingPlanSheetPage::View::ready)
                                             << "Nothing needs a plan from me right now.";
        QTest::newRow("403 is a failure") << 403 << int(OnboardingPlanSheetPage::View::loadFailed)
                                          << "I had trouble loading your plans.";
    }

    void readOutcomes()
    {
        QFETCH(int, status);
        QFETCH(int, view);
        QFETCH(QString, shown);
        PlanStage<OnboardingPlanSheetPage> stage;
        stage.host.fake.on("GET", "/onboarding/plan-sheets",
                           planJson("{'status':'error','message':'x'}", status));
        stage.open(QStringLiteral("/onboarding/plan-sheets"));
        QTRY_COMPARE(int(stage.page->view()), view);
        QTRY_VERIFY(planShows(stage.page.get(), shown));
        QVERIFY(stage.scheduler.delays().isEmpty());
        QVERIFY(stage.routes.isEmpty());
    }

    // The budget answer round-trips, the id is one encoded segment, a 409 reads as approved
    // before, and the walker follows 600 ms after the last approval.
    void approvalsThenWalker_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("onboarding")
            << "/onboarding/plan-sheets" << QStringList{"/onboarding/walker"};
        QTest::newRow("preview stays") << "/_dev/plan-sheets" << QStringList{};
    }

    void approvalsThenWalker()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, routes);
        PlanStage<OnboardingPlanSheetPage> stage;
        stage.host.fake.on("GET", "/onboarding/plan-sheets", planJson(kTwoSheets));
        stage.host.fake.on(
            "POST", "/onboarding/plan-sheets/a%2Fb%20c/approve",
            planJson("{'data':{'approved':true,'approvedAt':'2025-03-07T10:00:00'}}"));
        stage.host.fake.on("POST", "/onboarding/plan-sheets/s2/approve",
                           planJson("{'message':'done before'}", 409));
        stage.open(path);
        QTRY_COMPARE(stage.page->view(), OnboardingPlanSheetPage::View::ready);
        auto* yes = stage.page->findChild<QuestionOptionPill*>(QStringLiteral("plan-budget-yes"));
        QVERIFY(yes && yes->isSelected());
        auto* amount =
            stage.page->findChild<ElegantTextField*>(QStringLiteral("plan-budget-amount"));
        QVERIFY(amount);
        QCOMPARE(amount->text(), QStringLiteral("25000"));

        QTest::mouseClick(planButton(stage.page.get(), QStringLiteral("plan-sheet-approve")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/plan-sheets/a%2Fb%20c/approve"), 1);
        const nlohmann::ordered_json sent =
            stage.host.fake.requestsTo("POST", "/onboarding/plan-sheets/a%2Fb%20c/approve")
                .first()
                .json();
        QCOMPARE(sent.at("questions").at(0).at("answer").get<std::string>(),
                 std::string("yes:25000"));
        QCOMPARE(QString::fromStdString(sent.at("rows").at(0).dump()),
                 QString::fromUtf8(planQ("{'key':'days','type':'threshold','label':'Quiet for',"
                                         "'value':30,'editableKeys':['value']}")));
        QTRY_VERIFY(stage.page->sheets().at(0).sheet.approved);
        QVERIFY(stage.scheduler.delays().isEmpty());

        QTRY_VERIFY(planButton(stage.page.get(), QStringLiteral("plan-sheet-approve")));
        QTest::mouseClick(planButton(stage.page.get(), QStringLiteral("plan-sheet-approve")),
                          Qt::LeftButton);
        QTRY_VERIFY(stage.page->sheets().at(1).alreadyApproved);
        QTRY_VERIFY(planShows(stage.page.get(),
                              QString::fromUtf8(OnboardingPlanSheetPage::kAlreadyApproved)));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Locked in on 7 Mar.")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("All plans approved.")));
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{600});
        QVERIFY(stage.routes.isEmpty());
        QVERIFY(stage.scheduler.fireNext());
        QCOMPARE(stage.routes, routes);
    }

    // The threshold field takes digits only; a text that does not read keeps the old value.
    void thresholdEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("a new number") << "45" << 45;
        QTest::newRow("letters are refused") << "4x5" << 45;
        QTest::newRow("cleared keeps the old value") << "" << 30;
    }

    void thresholdEdit()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        PlanStage<OnboardingPlanSheetPage> stage;
        stage.host.fake.on("GET", "/onboarding/plan-sheets", planJson(kTwoSheets));
        stage.open(QStringLiteral("/onboarding/plan-sheets"));
        QTRY_COMPARE(stage.page->view(), OnboardingPlanSheetPage::View::ready);
        auto* edit = stage.page->findChild<QWidget*>(QStringLiteral("plan-threshold-edit"));
        QVERIFY(edit);
        auto* shown = stage.page->findChild<QWidget*>(QStringLiteral("plan-threshold-value"));
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        const int valueLeft = shown->mapTo(stage.page.get(), QPoint(0, 0)).x();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(
            stage.page->findChild<ElegantTextField*>(QStringLiteral("plan-threshold-field")));
        auto* field =
            stage.page->findChild<ElegantTextField*>(QStringLiteral("plan-threshold-field"));
        QCOMPARE(field->text(), QStringLiteral("30"));
        // The field stands where the value stood.
        QTRY_VERIFY(field->isVisible());
        QCOMPARE(field->mapTo(stage.page.get(), QPoint(0, 0)).x(), valueLeft);
        QWidget* editor = field->editor();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!stage.page->sheets().at(0).editingKey);
        QCOMPARE(stage.page->sheets().at(0).sheet.rows.at(0).value->get<int>(), value);
    }

    void budgetFolds_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("choice"); // -1 none, 0 no, 1 yes
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("folded");
        QTest::newRow("yes with amount") << "yes:25000" << 1 << "25000"
                                         << "yes:25000";
        QTest::newRow("yes empty amount") << "yes" << 1 << ""
                                          << "yes";
        QTest::newRow("no") << "no" << 0 << ""
                            << "no";
        QTest::newRow("two colons") << "yes: 12 :3" << 1 << "12"
                                    << "yes:12";
        QTest::newRow("unknown stays") << "maybe" << -1 << ""
                                       << "maybe";
    }

    void budgetFolds()
    {
        QFETCH(QString, answer);
        QFETCH(int, choice);
        QFETCH(QString, amount);
        QFETCH(QString, folded);
        PlanSheet sheet;
        PlanSheetQuestion question;
        question.key = QStringLiteral("b");
        question.kind = QStringLiteral("budget");
        question.answer = answer;
        sheet.questions.append(question);
        OnboardingPlanSheetPage::SheetState state = OnboardingPlanSheetPage::makeSheetState(sheet);
        QCOMPARE(state.budgetChoice.contains(QStringLiteral("b")), choice >= 0);
        if (choice >= 0) {
            QCOMPARE(state.budgetChoice.value(QStringLiteral("b")), choice == 1);
        }
        QCOMPARE(state.budgetAmount.value(QStringLiteral("b")), amount);
        OnboardingPlanSheetPage::foldBudgetAnswers(state);
        QCOMPARE(state.sheet.questions.first().answer.value_or(QString()), folded);
    }

    void cardHelpers()
    {
        QCOMPARE(OnboardingPlanSheetPage::ladderStepLine(QStringLiteral("3|email|polite")).value(),
                 QStringLiteral("Day 3: a friendly reminder by email"));
        QCOMPARE(OnboardingPlanSheetPage::ladderStepLine(QStringLiteral("7||CALM")).value(),
                 QStringLiteral("Day 7: a calm reminder"));
        QVERIFY(!OnboardingPlanSheetPage::ladderStepLine(QStringLiteral(" |email")));
        QCOMPARE(OnboardingPlanSheetPage::ladderStepTone(QString()), QStringLiteral("a reminder"));
        QCOMPARE(OnboardingPlanSheetPage::lockedInLine(QStringLiteral("not a time")),
                 QStringLiteral("Locked in."));
    }

    // A ladder's steps in the order of their days: whole-number keys by value, others after them
    // in text order.
    void ladderStepsGoByDay_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("days") << QStringList{QStringLiteral("2"), QStringLiteral("10"),
                                             QStringLiteral("5")}
                              << QStringList{QStringLiteral("2"), QStringLiteral("5"),
                                             QStringLiteral("10")};
        QTest::newRow("names") << QStringList{QStringLiteral("step_b"), QStringLiteral("step_a")}
                               << QStringList{QStringLiteral("step_a"), QStringLiteral("step_b")};
        QTest::newRow("both") << QStringList{QStringLiteral("later"), QStringLiteral("14"),
                                             QStringLiteral("3"), QStringLiteral("first")}
                              << QStringList{QStringLiteral("3"), QStringLiteral("14"),
                                             QStringLiteral("first"), QStringLiteral("later")};
        QTest::newRow("leading zero")
            << QStringList{QStringLiteral("10"), QStringLiteral("03"), QStringLiteral("3")}
            << QStringList{QStringLiteral("03"), QStringLiteral("3"), QStringLiteral("10")};
    }
    void ladderStepsGoByDay()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, shown);
        QCOMPARE(OnboardingPlanSheetPage::ladderKeyOrder(keys), shown);
    }

    // The row editor's 409 reloads the sheets once and shows the locked-in text.
    void rowConflictReloadsOnce()
    {
        PlanStage<OnboardingPlanSheetPage> stage;
        stage.host.fake.on("GET", "/onboarding/plan-sheets", planJson(kTwoSheets));
        stage.host.fake.on("POST", "/onboarding/patch-row", planJson("{'message':'locked'}", 409));
        stage.open(QStringLiteral("/onboarding/plan-sheets"));
        QTRY_COMPARE(stage.page->view(), OnboardingPlanSheetPage::View::ready);
        QPointer<RowEditAffordance> editor = stage.page->findChild<RowEditAffordance*>();
        QVERIFY(editor);
        editor->openPanel();
        editor->instructionField()->setText(QStringLiteral("make it 45 days"));
        editor->submit();
        // The editor shows the locked-in text (its own test) and the page reloads every sheet.
        QTRY_COMPARE(stage.host.fake.count("GET", "/onboarding/plan-sheets"), 2);
        QTRY_VERIFY(!editor);
        const nlohmann::ordered_json sent =
            stage.host.fake.requestsTo("POST", "/onboarding/patch-row").first().json();
        QCOMPARE(QString::fromStdString(sent.dump()),
                 QString::fromUtf8(planQ("{'surface':'plan-sheet','instruction':'make it 45 days',"
                                         "'sheetId':'a/b c','rowKey':'days'}")));
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QCOMPARE(stage.host.fake.count("GET", "/onboarding/plan-sheets"), 2);
    }

    // Every row goes out, switched-off ones with "selected": false, in the commit's key order.
    void rulesCommitSendsSwitchedOffRows()
    {
        PlanStage<OnboardingRulesPlanPage> stage;
        stage.host.fake.on(
            "GET", "/onboarding/rules-plan",
            planJson("{'data':{'floorLabels':['Spam'],'flag':[{'key':'f1','condition':'A "
                     "complaint','matters':'CRITICAL','streams':['twitter','tiktok']}],'skip':[{"
                     "'key':'s1','condition':'Ads','streams':['META-ADS']}],'judge':{'text':'Be "
                     "brief'}}}"));
        stage.host.fake.on("POST", "/onboarding/rules-plan/commit",
                           planJson("{'data':{'committedAt':'2025-03-05T10:00:00Z'}}"));
        stage.open(QStringLiteral("/onboarding/rules-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingRulesPlanPage::View::ready);
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Critical")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Tiktok")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Ads")));
        stage.page->toggleFlag(0);
        stage.page->toggleSkip(0);
        QTest::mouseClick(planButton(stage.page.get(), QStringLiteral("rules-commit")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/rules-plan/commit"), 1);
        QCOMPARE(stage.host.fake.requestsTo("POST", "/onboarding/rules-plan/commit").first().body,
                 planQ("{'flag':[{'key':'f1','condition':'A complaint','matters':'CRITICAL',"
                       "'streams':['twitter','tiktok'],'action':'','selected':false}],'skip':[{"
                       "'key':'s1','condition':'Ads','streams':['META-ADS'],'selected':false}],"
                       "'judge':{'text':'Be brief'}}"));
        QTRY_VERIFY(stage.page->isCommitted());
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{600});
        QVERIFY(stage.scheduler.fireNext());
        QCOMPARE(stage.routes, QStringList{"/onboarding/walker"});
    }

    void rulesCommitOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("already");
        QTest::newRow("409 already") << 409 << QByteArray("{}") << QString() << true;
        QTest::newRow("400 message")
            << 400 << QByteArray("{'message':'Too many rules'}") << "Too many rules" << false;
        QTest::newRow("400 default") << 400 << QByteArray("{}") << "Validation error" << false;
        QTest::newRow("500") << 500 << QByteArray("{}") << "Something went wrong. Please try again."
                             << false;
    }

    void rulesCommitOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(bool, already);
        PlanStage<OnboardingRulesPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/rules-plan",
                           planJson("{'data':{'flag':[{'key':'f1','condition':'x'}]}}"));
        stage.host.fake.on("POST", "/onboarding/rules-plan/commit", planJson(body, status));
        stage.open(QStringLiteral("/_dev/rules-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingRulesPlanPage::View::ready);
        stage.page->commit();
        if (already) {
            QTRY_VERIFY(stage.page->isAlreadyCommitted());
            QTRY_VERIFY(planShows(stage.page.get(),
                                  QStringLiteral("Already locked in from an earlier pass.")));
            // Under the preview path the page stays.
            QVERIFY(stage.scheduler.fireNext());
            QVERIFY(stage.routes.isEmpty());
        } else {
            QTRY_COMPARE(stage.page->commitError().value_or(QString()), error);
            QVERIFY(!stage.page->isCommitted());
        }
    }

    void reviewBlockersReload()
    {
        PlanStage<OnboardingReviewPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/review-plan",
                           QList<FakeService::Reply>{
                               planJson("{'data':{'rows':[{'goalId':'g1','goalName':'Grow'}]}}"),
                               planJson("{'data':{'rows':[{'goalId':'g1','goalName':'Grow'}],"
                                        "'blockers':['Connect your inbox']}}")});
        stage.host.fake.on("POST", "/onboarding/activate",
                           planJson("{'blockers':['Connect your inbox']}", 422));
        stage.open(QStringLiteral("/onboarding/review-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingReviewPlanPage::View::plan);
        stage.page->activate();
        QTRY_COMPARE(stage.page->activationError().value_or(QString()),
                     QString::fromUtf8(OnboardingReviewPlanPage::kBlockersText));
        QCOMPARE(stage.host.fake.count("GET", "/onboarding/review-plan"), 2);
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Connect your inbox")));
        auto* start = planButton(stage.page.get(), QStringLiteral("review-start"));
        QVERIFY(start && !start->isEnabled());
        QVERIFY(stage.routes.isEmpty());
    }

    void reviewActivationOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("walker");
        QTest::newRow("activated")
            << 200 << QByteArray("{'data':{'activated':true}}") << true << QString() << true;
        QTest::newRow("empty body") << 204 << QByteArray() << true << QString() << true;
        QTest::newRow("409 done before") << 409 << QByteArray("{}") << true << QString() << true;
        QTest::newRow("refused") << 200 << QByteArray("{'data':{'activated':false}}") << false
                                 << QString::fromUtf8(OnboardingReviewPlanPage::kRefusedText)
                                 << false;
        QTest::newRow("500") << 500 << QByteArray("{}") << false
                             << "Something went wrong. Please try again." << false;
    }

    void reviewActivationOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, done);
        QFETCH(QString, error);
        QFETCH(bool, walker);
        PlanStage<OnboardingReviewPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/review-plan",
                           planJson("{'data':{'rows':[{'goalId':'g1','goalName':'Grow'}]}}"));
        stage.host.fake.on("POST", "/onboarding/activate",
                           body.isEmpty() ? FakeService::Reply::empty(status)
                                          : planJson(body, status));
        stage.open(QStringLiteral("/onboarding/review-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingReviewPlanPage::View::plan);
        stage.page->activate();
        if (done) {
            QTRY_COMPARE(stage.page->view(), OnboardingReviewPlanPage::View::done);
            QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Everything is on.")));
        } else {
            QTRY_COMPARE(stage.page->activationError().value_or(QString()), error);
            QCOMPARE(stage.page->view(), OnboardingReviewPlanPage::View::plan);
            QVERIFY(!planShows(stage.page.get(), QStringLiteral("Everything is on.")));
        }
        QCOMPARE(stage.scheduler.fireNext(), walker);
        QCOMPARE(stage.routes.isEmpty(), !walker);
    }

    // Six failed watch sources and one other failure: four names, " and 2 more", "6 sources
    // are"; a retry that leaves one of them reports the others.
    void reviewFailedSources()
    {
        PlanStage<OnboardingReviewPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/review-plan", planJson("{'rows':[]}"));
        stage.host.fake.on(
            "POST", "/onboarding/activate",
            QList<FakeService::Reply>{
                planJson("{'data':{'activated':true,'results':{'failed':["
                         "{'kind':'twitter','id':'tw/acme/','reason':'r'},"
                         "{'kind':'news','id':'n1','label':' Acme news '},"
                         "{'kind':'reddit','id':'r/acme'},{'kind':'youtube','id':'yt'},"
                         "{'kind':'trends','id':'t'},{'kind':'keyword','id':'k'},"
                         "{'kind':'email','id':'smtp'}]}}}"),
                planJson("{'data':{'activated':true,'results':{'failed':[{'kind':'news','id':"
                         "'n1'}]}}}")});
        stage.open(QStringLiteral("/onboarding/review-plan"), true);
        QVERIFY(stage.overlay);
        QTRY_COMPARE(stage.page->view(), OnboardingReviewPlanPage::View::plan);
        stage.page->activate();
        QTRY_COMPARE(stage.page->view(), OnboardingReviewPlanPage::View::done);
        QCOMPARE(stage.page->failedSources().size(), 6);
        const QString note = OnboardingReviewPlanPage::failuresNote(stage.page->failedSources());
        QCOMPARE(note,
                 QStringLiteral("I could not reach acme, Acme news, acme, yt and 2 more, so 6 "
                                "sources are not being watched yet. You can try again now, "
                                "or add them anytime from Settings."));
        QTRY_VERIFY(planShows(stage.page.get(), note));
        QVERIFY(!planShows(stage.page.get(), QStringLiteral("smtp")));
        // Failures keep the page until Continue or a clean retry.
        QVERIFY(stage.scheduler.delays().isEmpty());
        stage.page->retryFailed();
        QTRY_COMPARE(stage.page->failedSources().size(), 1);
        QTRY_VERIFY(shownToastTitles().contains(
            QStringLiteral("Got 5 of them. The rest still would not connect.")));
        QTRY_VERIFY(
            planShows(stage.page.get(), QStringLiteral("so 1 source is not being watched")));
    }

    void reviewMomentLines()
    {
        ReviewMoments moments;
        moments.contentDraftDays = {QStringLiteral("Monday"), QStringLiteral("Wednesday"),
                                    QStringLiteral("Friday")};
        moments.weeklyReview.enabled = true;
        moments.weeklyReview.goalCount = 1;
        moments.monthly.enabled = true;
        moments.monthly.goalCount = 0;
        QCOMPARE(OnboardingReviewPlanPage::momentLines(moments),
                 (QStringList{"Post drafts on Monday, Wednesday and Friday, waiting for your OK",
                              "One Monday review covering 1 goal"}));
        QCOMPARE(OnboardingReviewPlanPage::momentLines(ReviewMoments::defaults()),
                 QStringList{"Instant alerts only for what cannot wait"});
    }

    // One schedule save at a time; the same schedule sends nothing.
    void reviewScheduleChange()
    {
        PlanStage<OnboardingReviewPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/review-plan",
                           planJson("{'data':{'rows':[{'goalId':'g1','goalName':'Grow','cron':"
                                    "'0 8 * * 1'},{'goalId':'g2','goalName':'Keep'}]}}"));
        stage.host.fake.on("POST", "/onboarding/review-plan/update",
                           planJson("{}").withDelay(std::chrono::milliseconds(200)));
        stage.open(QStringLiteral("/onboarding/review-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingReviewPlanPage::View::plan);
        stage.page->chooseSchedule(QStringLiteral("g1"), QStringLiteral("0 8 * * 1"));
        QVERIFY(!stage.page->savingGoalId());
        stage.page->chooseSchedule(QStringLiteral("g1"), QStringLiteral("0 8 * * *"));
        stage.page->chooseSchedule(QStringLiteral("g2"), QStringLiteral("0 9 1 * *"));
        QCOMPARE(stage.page->savingGoalId().value_or(QString()), QStringLiteral("g1"));
        QTRY_VERIFY(!stage.page->savingGoalId());
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/review-plan/update"), 1);
        QCOMPARE(stage.host.fake.requestsTo("POST", "/onboarding/review-plan/update").first().body,
                 planQ("{'goalId':'g1','cron':'0 8 * * *'}"));
        QCOMPARE(stage.page->plan()->rows.first().cron, QStringLiteral("0 8 * * *"));
    }
};

KELD_TEST(TestOnboardingPlanSteps);
#include "tst_onboarding_plan_steps.moc"
