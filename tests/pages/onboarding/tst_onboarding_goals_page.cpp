#include "plan_steps_support.h"

#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "models/goal_proposal_step.h"
#include "pages/onboarding/onboarding_goals_page.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "utils/json_read.h"
#include "utils/text_controller.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace GoalsPageTest {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

const QString kCommit = QStringLiteral("/onboarding/substep/goal-proposal/pick/commit");

// The walker state on the goals step with `config` (apostrophes for quotes).
FakeService::Reply goalsState(const QByteArray& config, const QByteArray& module = "goal-proposal")
{
    return planJson("{'currentSubstep':{'moduleId':'" + module + "','substepId':'pick','config':" +
                    config + "},'progress':{'completed':3,'total':9}}");
}

const QByteArray kProposals =
    "{'answerType':'goal-proposal','goalGroups':[{'subjectId':'s1','subjectLabel':'Acme','"
    "proposals':[{"
    "'title':'Grow sales','nl_intent':'sell','confidence':0.7,'rationale':'  busy  "
    "','metric':'revenue'},{"
    "'title':'','confidence':1},{'title':'Hire','confidence':0.69}]},{'subjectId':'s2','proposals':"
    "[{"
    "'title':'Empty','confidence':0.9,'target_kind':'count'}]},{'subjectId':'s1','subjectLabel':'"
    "Acme too',"
    "'proposals':[{'title':'Open a "
    "shop','confidence':0.8}]},{'subjectId':'s3','proposals':[{'title':''}]}],"
    "'ungrouped':[{'title':'Rest more','confidence':0.75},{'title':'Read'}]}";

struct GoalsStage : PlanStepStage<OnboardingGoalsPage> {
    void open(std::chrono::milliseconds receive = 90000ms)
    {
        openAt(QStringLiteral("/onboarding/goals"), [receive](OnboardingGoalsPage::Params& params) {
            params.commitOptions.receiveTimeout = receive;
        });
    }

    [[nodiscard]] int reads() const { return host.fake.count("GET", "/onboarding/state"); }

    [[nodiscard]] Json sent(int nth = 0) const
    {
        const QList<FakeService::RecordedRequest> list = host.fake.requestsTo("POST", kCommit);
        return nth < list.size() ? Json::parse(list.at(nth).body.toStdString()) : Json();
    }
};

QString dumped(const Json& json)
{
    return QString::fromStdString(json.dump());
}

} // namespace GoalsPageTest

using namespace GoalsPageTest;

class TestOnboardingGoalsPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    void recordsAndDefaultSelection()
    {
        const Json config = Json::parse(planQ(kProposals).toStdString());
        const QList<GoalGroup> groups = GoalProposalConfig::parseGroups(config);
        const QList<GoalProposalItem> ungrouped = GoalProposalConfig::parseUngrouped(config);
        // Empty titles and groups left empty are dropped; positions count after the filtering.
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).proposals.size(), 2);
        QCOMPARE(groups.at(1).subjectLabel, QStringLiteral("Other"));
        // Two groups of one subject keep apart keys.
        QCOMPARE(GoalProposalConfig::groupKey(groups, 0, 1), QStringLiteral("s1:1"));
        QCOMPARE(GoalProposalConfig::groupKey(groups, 2, 0), QStringLiteral("s1#1:0"));
        QCOMPARE(GoalProposalConfig::ungroupedKey(1), QStringLiteral("__ungrouped:1"));
        // 0.7 is ticked, 0.69 and no confidence are not.
        const QSet<QString> picked = GoalProposalConfig::defaultSelectionFor(groups, ungrouped);
        QCOMPARE(picked, (QSet<QString>{"s1:0", "s2:0", "s1#1:0", "__ungrouped:0"}));
        // Keys in order, the rationale trimmed, no null for absent keys.
        const Json outputs = GoalProposalConfig::editedOutputs(groups, ungrouped, picked,
                                                               {QStringLiteral("  Mine ")});
        QCOMPARE(
            dumped(outputs),
            QStringLiteral(
                R"({"picks":[{"title":"Grow sales","nl_intent":"sell","metric":"revenue",)"
                R"("confidence":0.7,"rationale":"busy"},{"title":"Empty","nl_intent":"",)"
                R"("target_kind":"count","confidence":0.9},{"title":"Open a shop","nl_intent":"",)"
                R"("confidence":0.8},{"title":"Rest more","nl_intent":"","confidence":0.75}],)"
                R"("custom":["Mine"]})"));
        QCOMPARE(dumped(GoalProposalConfig::editedOutputs({}, {}, {}, {})),
                 QStringLiteral(R"({"picks":[]})"));
        // Groups without a subject id keep apart keys too.
        const QList<GoalGroup> bare = GoalProposalConfig::parseGroups(Json::parse(
            R"({"goalGroups":[{"proposals":[{"title":"A"}]},{"proposals":[{"title":"B"}]}]})"));
        QCOMPARE(GoalProposalConfig::groupKey(bare, 0, 0), QStringLiteral(":0"));
        QCOMPARE(GoalProposalConfig::groupKey(bare, 1, 0), QStringLiteral("#1:0"));
        // A value of the wrong type fails the reading.
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError,
            GoalProposalConfig::parseGroups(Json::parse(
                R"({"goalGroups":[{"proposals":[{"title":"A","confidence":"high"}]}]})")));
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError, GoalProposalConfig::parseUngrouped(Json::parse(R"({"ungrouped":{}})")));
    }

    void serverMessage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        const QByteArray two = QByteArray(200, 'x');
        QTest::newRow("200") << "{\"message\":\"" + two + "\"}" << QString::fromUtf8(two);
        QTest::newRow("201") << "{\"message\":\"" + two + "y\"}" << QString();
        QTest::newRow("spaces") << QByteArray(R"({"message":"   "})") << QString();
        QTest::newRow("error") << QByteArray(R"({"message":null,"error":" Bad goal "})")
                               << "Bad goal";
        QTest::newRow("number") << QByteArray(R"({"message":5})") << QString();
        QTest::newRow("not json") << QByteArray("oops") << QString();
    }

    void serverMessage()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QCOMPARE(GoalProposalConfig::serverMessage(body).value_or(QString()), shown);
    }

    void pickAddAndCommit()
    {
        GoalsStage stage;
        stage.host.fake.on("GET", "/onboarding/state", goalsState(kProposals));
        stage.host.fake.on("POST", kCommit, planJson("{'warnings':['a','b']}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::list);
        QCOMPARE(stage.page->statusText(), QStringLiteral("4 goals picked"));
        // A title of a proposal in another letter case is a duplicate.
        stage.page->customText()->setText(QStringLiteral("  grow SALES "));
        stage.page->addCustomItem();
        QVERIFY(planToasts().contains(QString::fromUtf8(OnboardingGoalsPage::kDuplicate)));
        QCOMPARE(stage.page->customGoals().size(), 0);
        QCOMPARE(stage.page->customText()->text(), QStringLiteral("  grow SALES "));
        stage.page->customText()->setText(QStringLiteral(" Write a book "));
        stage.page->addCustomItem();
        QCOMPARE(stage.page->customGoals(), QStringList{QStringLiteral("Write a book")});
        QVERIFY(stage.page->customText()->text().isEmpty());
        stage.page->customText()->setText(QStringLiteral("write a BOOK"));
        stage.page->addCustomItem();
        QCOMPARE(stage.page->customGoals().size(), 1);
        stage.page->toggleKey(QStringLiteral("s1:1"));
        // Six goals: the soft-cap note shows and Continue stays enabled.
        QTRY_VERIFY(stage.page->findChild<QWidget*>(QStringLiteral("goals-soft-cap")));
        QVERIFY(stage.page->canContinue());
        stage.page->onContinue();
        stage.page->onContinue();
        QCOMPARE(stage.page->statusText(), QStringLiteral("Setting up your goals."));
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.host.fake.count("POST", kCommit), 1);
        QVERIFY(planToasts().contains(
            QStringLiteral("Some suggestions could not be set up. The rest are in.")));
        const Json sent = stage.sent();
        QCOMPARE(sent["editedOutputs"]["picks"].size(), size_t(5));
        QCOMPARE(dumped(sent["editedOutputs"]["custom"]), QStringLiteral(R"(["Write a book"])"));
    }

    // A goal typed and entered from the add field leaves the focus in the field for the next one.
    void addingFromTheFieldKeepsItsFocus()
    {
        GoalsStage stage;
        stage.host.fake.on("GET", "/onboarding/state", goalsState(kProposals));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::list);
        QWidget* window = stage.page->window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* field = stage.page->findChild<ElegantTextField*>();
        QVERIFY(field);
        field->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Write a book"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(stage.page->customGoals(), QStringList{QStringLiteral("Write a book")});
        auto* again = stage.page->findChild<ElegantTextField*>();
        QVERIFY(again);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    (QApplication::focusWidget() == again ||
                     again->isAncestorOf(QApplication::focusWidget())));
    }

    void emptyStateAndOtherStep()
    {
        {
            GoalsStage stage;
            stage.host.fake.on("GET", "/onboarding/state", planJson("{'currentSubstep':null}"));
            stage.open();
            QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::list);
            QVERIFY(stage.page->findChild<QWidget*>(QStringLiteral("goals-empty-note")));
            QVERIFY(stage.page->allowsCustom());
            QCOMPARE(stage.page->statusText(),
                     QStringLiteral("Pick at least one goal to continue."));
            // Only a goal of one's own: an empty "picks" list.
            stage.host.fake.on("POST", kCommit, planJson("{}"));
            stage.page->customText()->setText(QStringLiteral("Mine"));
            stage.page->addCustomItem();
            QCOMPARE(stage.page->statusText(), QStringLiteral("1 goal picked"));
            stage.page->onContinue();
            QTRY_COMPARE(stage.routes.size(), 1);
            QCOMPARE(dumped(stage.sent()),
                     QStringLiteral(R"({"editedOutputs":{"picks":[],"custom":["Mine"]}})"));
        }
        {
            GoalsStage stage;
            stage.host.fake.on("GET", "/onboarding/state", goalsState("{}", "competitors"));
            stage.open();
            QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
            QCOMPARE(stage.page->view(), OnboardingGoalsPage::View::loading);
        }
        {
            GoalsStage stage;
            stage.host.fake.on("GET", "/onboarding/state", goalsState("{'goalGroups':5}"));
            stage.open();
            QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::loadFailed);
            QTRY_VERIFY(planShows(stage.page.get(),
                                  QStringLiteral("We couldn't load your goal suggestions.")));
        }
    }

    void personalizeCadence()
    {
        TestClock clock;
        GoalsStage stage;
        stage.host.fake.on(
            "GET", "/onboarding/state",
            goalsState("{'answerType':'goal-proposal','personalizing':true,'ungrouped':[{'title':"
                       "'Start','confidence':0.9}]}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::crafting);
        QList<qint64> delays;
        for (int attempt = 1; attempt <= 20; ++attempt) {
            QCOMPARE(stage.scheduler.delays().size(), 1);
            const qint64 delay = stage.scheduler.delays().constFirst();
            delays.append(delay);
            clock.advance(delay);
            const int before = stage.reads();
            QVERIFY(stage.scheduler.fireNext());
            QTRY_COMPARE(stage.reads(), before + 1);
            QTRY_COMPARE(stage.page->refetchAttempts(), attempt);
            QTRY_VERIFY(!stage.page->isRefetching());
            if (attempt == 9) {
                // The first refetch at 45 s turns the placeholder into the interim list.
                QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::list);
                QVERIFY(stage.page->showsBanner());
            }
        }
        QList<qint64> expected;
        for (int i = 0; i < 9; ++i) {
            expected.append(5000);
        }
        for (int i = 0; i < 11; ++i) {
            expected.append(30000);
        }
        QCOMPARE(delays, expected);
        // None after the 20th.
        QVERIFY(stage.scheduler.delays().isEmpty());
    }

    void personalizeLateStartAndFresher()
    {
        TestClock clock;
        GoalsStage stage;
        // Started more than 45 s ago: the interim list and banner at once, the first refetch after
        // 30 s.
        stage.host.fake.on(
            "GET", "/onboarding/state",
            QList<FakeService::Reply>{
                goalsState("{'answerType':'goal-proposal','personalizing':true,"
                           "'generationStartedAt':'2023-12-31T23:59:00Z','ungrouped':[{'title':"
                           "'Start','confidence':0.9}]}"),
                goalsState("{'answerType':'goal-proposal','ungrouped':[{'title':'Better',"
                           "'confidence':0.95},{'title':'Other','confidence':0.2}]}")});
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::list);
        QVERIFY(stage.page->showsBanner());
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{30000});
        stage.page->toggleKey(QStringLiteral("__ungrouped:0"));
        QVERIFY(stage.page->selection().isEmpty());
        stage.page->customText()->setText(QStringLiteral("Mine"));
        stage.page->addCustomItem();
        clock.advance(30000);
        QVERIFY(stage.scheduler.fireNext());
        QTRY_VERIFY(stage.page->fresherReady());
        QTRY_VERIFY(planShows(stage.page.get(), QString::fromUtf8(OnboardingGoalsPage::kFresher)));
        QCOMPARE(stage.page->ungrouped().constFirst().title, QStringLiteral("Start"));
        QVERIFY(!stage.page->showsBanner());
        stage.page->applyFreshSuggestions();
        QCOMPARE(stage.page->ungrouped().constFirst().title, QStringLiteral("Better"));
        QCOMPARE(stage.page->selection(), QSet<QString>{QStringLiteral("__ungrouped:0")});
        QCOMPARE(stage.page->customGoals(), QStringList{QStringLiteral("Mine")});
        QVERIFY(!stage.page->fresherReady());
    }

    void commitErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        const QByteArray two = QByteArray(200, 'm');
        QTest::newRow("422 short")
            << 422 << "{\"message\":\"" + two + "\"}" << QString::fromUtf8(two);
        QTest::newRow("422 long") << 422 << "{\"message\":\"" + two + "m\"}"
                                  << QString::fromUtf8(OnboardingGoalsPage::kCannotSetUp);
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"boom"})")
                             << QString::fromUtf8(OnboardingGoalsPage::kSaveFailed);
    }

    void commitErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        GoalsStage stage;
        stage.host.fake.on("GET", "/onboarding/state", goalsState(kProposals));
        stage.host.fake.on("POST", kCommit,
                           FakeService::Reply::bytes(body, status, "application/json"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::list);
        stage.page->onContinue();
        QTRY_VERIFY(!stage.page->isCommitting());
        QCOMPARE(planToasts(), shown);
        QVERIFY(stage.page->canContinue());
        QVERIFY(stage.routes.isEmpty());
    }

    void commitTimeoutPolls()
    {
        GoalsStage stage;
        stage.host.fake.on("GET", "/onboarding/state", goalsState(kProposals));
        stage.host.fake.on("POST", kCommit, FakeService::Reply::hanging());
        stage.open(150ms);
        QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::list);
        stage.page->onContinue();
        QTRY_VERIFY(stage.page->isStillWorking());
        QVERIFY(stage.page->isCommitting());
        QCOMPARE(stage.page->statusText(), QString::fromUtf8(OnboardingGoalsPage::kStillWorking));
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingGoalsPage::kStillWorking)));
        // One read of the state per 3 s tick while the step has not moved.
        for (int tick = 1; tick <= 20; ++tick) {
            QCOMPARE(stage.scheduler.delays(), QList<qint64>{3000});
            const int before = stage.reads();
            QVERIFY(stage.scheduler.fireNext());
            QTRY_COMPARE(stage.reads(), before + 1);
            // The reply is read before the next tick: a tick that finds a read out only counts.
            QTRY_VERIFY(!stage.page->isReadingCommitState());
        }
        QTRY_VERIFY(!stage.page->isCommitting());
        QVERIFY(stage.scheduler.delays().isEmpty());
        QVERIFY(planToasts().contains(QString::fromUtf8(OnboardingGoalsPage::kPollEnded)));
        // The commit landed meanwhile: Continue reads the state and does not commit again.
        stage.host.fake.on("GET", "/onboarding/state", goalsState("{}", "achievement-proposal"));
        const int before = stage.reads();
        stage.page->onContinue();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.reads(), before + 1);
        QCOMPARE(stage.host.fake.count("POST", kCommit), 1);
    }

    void commitPollOneReadAndLandsOnce()
    {
        GoalsStage stage;
        stage.host.fake.on("GET", "/onboarding/state", goalsState(kProposals));
        stage.host.fake.on("POST", kCommit, FakeService::Reply::hanging());
        stage.open(150ms);
        QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::list);
        stage.page->onContinue();
        QTRY_VERIFY(stage.page->isStillWorking());
        // A slow read: the next tick does not start another.
        stage.host.fake.on(
            "GET", "/onboarding/state",
            FakeService::Reply(goalsState("{}", "achievement-proposal")).withDelay(300ms));
        const int before = stage.reads();
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.reads(), before + 1);
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.reads(), before + 1);
        QVERIFY(stage.scheduler.delays().isEmpty());
    }

    void backRefusedHidesBack()
    {
        GoalsStage stage;
        stage.host.fake.on("GET", "/onboarding/state", goalsState(kProposals));
        stage.host.fake.on("POST", "/onboarding/walker/back", FakeService::Reply::empty(204));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingGoalsPage::View::list);
        QVERIFY(stage.page->canGoBack());
        stage.page->goBack();
        QTRY_VERIFY(!stage.page->canGoBack());
        QVERIFY(stage.routes.isEmpty());
    }
};

KELD_TEST(TestOnboardingGoalsPage);
#include "tst_onboarding_goals_page.moc"
