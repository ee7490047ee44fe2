#include "walker_test_support.h"

#include "support/loopback_service_host.h"
#include "support/replies_read.h"
#include "support/test_registry.h"

#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/onboarding_http_override.h"

#include "pages/onboarding/onboarding_walker_page.h"
#include "theme/ui/elegant/question_card/multi_select_question.h"
#include "theme/ui/elegant/question_card/question_card.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/elegant/question_card/question_choice_body.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/onboarding/category_review_panel.h"
#include "widgets/onboarding/onboarding_progress_strip.h"
#include "widgets/onboarding/substeps/multi_select_card.h"
#include "widgets/strategist_substrate/primitives/question_card.h"
#include "widgets/strategist_substrate/strategist_renderer.h"

#include <QTest>

#include <memory>

namespace {

struct WalkerStage {
    LoopbackServiceHost host;
    QStringList routes;
    QList<std::optional<WalkerCompletion>> finished;
    std::unique_ptr<OnboardingWalkerPage> page;

    void open()
    {
        OnboardingWalkerPage::Params params;
        params.go = [this](const QString& route) { routes.append(route); };
        params.finish = [this](const std::optional<WalkerCompletion>& completion) {
            finished.append(completion);
        };
        page = std::make_unique<OnboardingWalkerPage>(std::move(params));
        page->resize(900, 800);
        page->show();
    }

    [[nodiscard]] int statesRead() const { return host.fake.count("GET", "/onboarding/state"); }
};

QStringList pillLabels(QWidget* root)
{
    QStringList labels;
    for (const QuestionOptionPill* pill : root->findChildren<QuestionOptionPill*>()) {
        labels.append(pill->option().label());
    }
    return labels;
}

QuestionOptionPill* pillNamed(QWidget* root, const QString& label)
{
    for (QuestionOptionPill* pill : root->findChildren<QuestionOptionPill*>()) {
        if (pill->option().label() == label) {
            return pill;
        }
    }
    return nullptr;
}

PrimaryButton* buttonNamed(QWidget* root, const QString& name)
{
    return root->findChild<PrimaryButton*>(name);
}

PrimaryButton* submitOf(QWidget* root)
{
    auto* shell = root->findChild<QuestionCardShell*>();
    return shell ? shell->submitButton() : nullptr;
}

} // namespace

class TestOnboardingWalkerPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void routedReads_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("route");
        QTest::newRow("no persona goes to the pick")
            << QByteArray("{'personaSet':false,'currentSubstep':{'moduleId':'m','substepId':"
                          "'s','kind':'module','answerType':'text'}}")
            << "/onboarding/persona-pick";
        QTest::newRow("cards go to the area cards")
            << QByteArray("{'currentSubstep':{'moduleId':'cards','substepId':'pick','kind':"
                          "'meta'}}")
            << "/onboarding/area-cards";
        QTest::newRow("research goes to the research page")
            << QByteArray("{'currentSubstep':{'moduleId':'subjects','substepId':'bio','kind':"
                          "'research'}}")
            << "/onboarding/research";
    }

    void routedReads()
    {
        QFETCH(QByteArray, state);
        QFETCH(QString, route);
        WalkerStage stage;
        stage.host.fake.on("GET", "/onboarding/state", walkerJson(state));
        stage.host.fake.on("POST", "/onboarding/substep/*", walkerJson("{'candidates':[]}"));
        stage.open();
        QTRY_COMPARE(stage.routes, QStringList{route});
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/complete"), 0);
        // The step's own page does the beat's work: nothing is generated or committed on the
        // way to it (a research beat waits for the identity check of its page).
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        for (const auto& request : stage.host.fake.requests()) {
            QVERIFY2(!request.path.startsWith(QStringLiteral("/onboarding/substep/")),
                     qPrintable(request.path));
        }
    }

    // The walker reads a running demonstration as it reads the service, and nothing reaches
    // the service on the way.
    void walkerFollowsADemonstration_data()
    {
        QTest::addColumn<QString>("profession");
        QTest::addColumn<bool>("newFlow");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("route");
        QTest::newRow("no persona yet") << QString() << true << 0 << "/onboarding/persona-pick";
        QTest::newRow("research") << "FOUNDER" << true << 2 << "/onboarding/research";
        QTest::newRow("tracking tables") << "FOUNDER" << true << 4 << "/onboarding/tracking-plan";
        QTest::newRow("watch plan") << "RESTAURANT_OWNER" << false << 8 << "/onboarding/watch-plan";
    }

    void walkerFollowsADemonstration()
    {
        QFETCH(QString, profession);
        QFETCH(bool, newFlow);
        QFETCH(int, phase);
        QFETCH(QString, route);
        WalkerStage stage;
        SimulatedOnboardingDemo::start(profession.isEmpty() ? std::nullopt
                                                            : std::optional<QString>(profession),
                                       newFlow, phase);
        stage.open();
        QTRY_COMPARE(stage.routes, QStringList{route});
        QVERIFY(stage.host.fake.requests().isEmpty());
        OnboardingHttpOverride::clear();
    }

    // A demonstration walked to its end completes in the demonstration alone, and what the
    // completion page lists are the picked goals' names, not their ids.
    void aFinishedDemonstrationCompletesWithGoalNames()
    {
        WalkerStage stage;
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true, 99);
        stage.open();
        QTRY_COMPARE(stage.finished.size(), 1);
        QVERIFY(stage.finished.first());
        const QStringList modules = stage.finished.first()->modulesActivated;
        QVERIFY(
            modules.contains(QStringLiteral("Draft the monthly investor update ready to send")));
        for (const QString& module : modules) {
            QVERIFY2(!module.startsWith(QStringLiteral("goal-")), qPrintable(module));
        }
        QVERIFY(stage.host.fake.requests().isEmpty());
        OnboardingHttpOverride::clear();
    }

    void unknownAnswerTypeShowsTheBannerAndSkips()
    {
        WalkerStage stage;
        stage.host.fake.on("GET", "/onboarding/state",
                           walkerStateWith("{'moduleId':'brand','substepId':'tone','kind':"
                                           "'module','answerType':'Slider','title':'Tone'}"));
        stage.host.fake.on("POST", "/onboarding/substep/brand/tone/commit", walkerJson("{}"));
        stage.open();
        QTRY_VERIFY(buttonNamed(stage.page.get(), QStringLiteral("walker-banner-skip")));
        QTest::mouseClick(buttonNamed(stage.page.get(), QStringLiteral("walker-banner-skip")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/substep/brand/tone/commit"), 1);
        QCOMPARE(stage.host.fake.requestsTo("POST", "/onboarding/substep/brand/tone/commit")
                     .first()
                     .body,
                 walkerQ("{'editedOutputs':{'skipped':true}}"));
        // The service moved on: the state is read again.
        QTRY_COMPARE(stage.statesRead(), 2);
    }

    void innerConfigOverridesAndPicksKeepClickOrder()
    {
        WalkerStage stage;
        stage.host.fake.on(
            "GET", "/onboarding/state",
            walkerStateWith("{'moduleId':'areas','substepId':'pick','kind':'module','answerType':"
                            "'text','config':{'question':'outer','config':{'answerType':"
                            "'multi-select','question':'Which ones?','options':['A','B','C']}}}"));
        stage.host.fake.on("POST", "/onboarding/substep/areas/pick/commit", walkerJson("{}"));
        stage.open();
        QTRY_VERIFY(stage.page->findChild<MultiSelectCard*>());
        QCOMPARE(pillLabels(stage.page.get()), (QStringList{"A", "B", "C"}));
        QTest::mouseClick(pillNamed(stage.page.get(), QStringLiteral("C")), Qt::LeftButton);
        QTest::mouseClick(pillNamed(stage.page.get(), QStringLiteral("A")), Qt::LeftButton);
        QTest::mouseClick(submitOf(stage.page.get()), Qt::LeftButton);
        QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/substep/areas/pick/commit"), 1);
        QCOMPARE(stage.host.fake.requestsTo("POST", "/onboarding/substep/areas/pick/commit")
                     .first()
                     .body,
                 walkerQ("{'editedOutputs':{'picked':['C','A']}}"));
    }

    void backAnswered204HidesTheControlUntilTheNextRead()
    {
        WalkerStage stage;
        stage.host.fake.on("GET", "/onboarding/state",
                           walkerStateWith("{'moduleId':'intro','substepId':'intro'}"));
        stage.host.fake.on("POST", "/onboarding/walker/back", FakeService::Reply::empty(204));
        stage.host.fake.on("PUT", "/onboarding/step/introduction", FakeService::Reply::empty(500));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWalkerPage::View::beat);
        PageBackButton* back = stage.page->shell()->topBar()->backButton();
        QVERIFY(back && back->isVisible());
        stage.page->back();
        QTRY_VERIFY(!stage.page->canGoBack());
        QVERIFY(!back->isVisible());
        // "Let's go": the failed mark is ignored and the state read again.
        QTest::mouseClick(buttonNamed(stage.page.get(), QStringLiteral("walker-intro-go")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.statesRead(), 2);
        QTRY_VERIFY(stage.page->canGoBack());
        QVERIFY(back->isVisible());
    }

    void noBeatCompletesOnce()
    {
        WalkerStage stage;
        stage.host.fake.on("GET", "/onboarding/state", walkerJson("{'personaSet':false}"));
        stage.host.fake.on("POST", "/onboarding/complete",
                           walkerJson("{'modulesActivated':['Growth'],'subjectsCount':2}"));
        stage.open();
        QTRY_COMPARE(stage.finished.size(), 1);
        QVERIFY(stage.finished.first());
        QCOMPARE(stage.finished.first()->subjectsCount, 2);
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/complete"), 1);
        QVERIFY(stage.routes.isEmpty());
    }

    // A failed completion is not reported as done: Retry, never the completion page.
    void failedCompletionShowsRetry()
    {
        WalkerStage stage;
        stage.host.fake.on("GET", "/onboarding/state", walkerJson("{}"));
        stage.host.fake.on(
            "POST", "/onboarding/complete",
            QList<FakeService::Reply>{walkerJson("{'error':'x'}", 500), walkerJson("{}")});
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWalkerPage::View::error);
        QVERIFY(stage.finished.isEmpty());
        QCOMPARE(stage.page->errorText(), QString::fromUtf8(OnboardingWalkerPage::kCompleteFailed));
        auto* retry = stage.page->findChild<TextActionButton*>(QStringLiteral("walker-retry"));
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(stage.finished.size(), 1);
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/complete"), 2);
    }

    void failedCommitShowsRetryWithoutResending()
    {
        WalkerStage stage;
        stage.host.fake.on("GET", "/onboarding/state",
                           walkerStateWith("{'moduleId':'m','substepId':'s','kind':'module',"
                                           "'answerType':'strategy-proposal'}"));
        stage.host.fake.on("POST", "/onboarding/substep/m/s/commit", walkerJson("{}", 500));
        stage.open();
        QTRY_VERIFY(stage.page->findChild<PrimaryButton*>());
        QTest::mouseClick(stage.page->findChild<PrimaryButton*>(), Qt::LeftButton);
        QTRY_COMPARE(stage.page->view(), OnboardingWalkerPage::View::error);
        QCOMPARE(stage.page->errorText(), QString::fromUtf8(OnboardingWalkerPage::kCommitFailed));
        QTest::mouseClick(stage.page->findChild<TextActionButton*>(QStringLiteral("walker-retry")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.page->view(), OnboardingWalkerPage::View::beat);
        QCOMPARE(stage.statesRead(), 2);
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/substep/m/s/commit"), 1);
    }

    // The failure's text is capped; a mistyped state shows the error view.
    void mistypedStateShowsTheError()
    {
        WalkerStage stage;
        stage.host.fake.on("GET", "/onboarding/state", walkerJson("{'personaSet':'yes'}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingWalkerPage::View::error);
        QVERIFY(stage.page->errorText()->size() <= 241);
        QVERIFY(stage.finished.isEmpty());
    }

    void categoryReviewsRunInOrderThenReread()
    {
        WalkerStage stage;
        stage.host.fake.on("GET", "/onboarding/state",
                           walkerStateWith("{'moduleId':'goals','substepId':'pick','kind':"
                                           "'module','answerType':'single-select','config':"
                                           "{'options':['Grow'],'default':'Grow'}}"));
        stage.host.fake.on(
            "POST", "/onboarding/substep/goals/pick/commit",
            walkerJson("{'categoryInferences':[{'needsConfirmation':true,'goalId':'g1',"
                       "'category':'growth','goalName':'Launch'},{'needsConfirmation':false,"
                       "'goalId':'g9','category':'INTEL'},{'needsConfirmation':true,'goalId':"
                       "'g2','category':'INTEL','confidence':0.5}]}"));
        stage.host.fake.on("PATCH", "/goals/*", walkerJson("{}"));
        stage.open();
        QTRY_VERIFY(submitOf(stage.page.get()));
        QTest::mouseClick(submitOf(stage.page.get()), Qt::LeftButton);
        QTRY_VERIFY(stage.page->findChild<CategoryReviewPanel*>());
        auto* panel = stage.page->findChild<CategoryReviewPanel*>();
        QCOMPARE(panel->renderer()->question()->display().eyebrow, QStringLiteral("Review 1 of 2"));
        // Confirming the guess sends nothing.
        panel->answer(0);
        QTRY_COMPARE(panel->index(), 1);
        QCOMPARE(stage.host.fake.requests().last().method, QByteArray("POST"));
        QCOMPARE(panel->renderer()->question()->display().eyebrow, QStringLiteral("Review 2 of 2"));
        // A second answer while the first save runs is ignored.
        panel->answer(1);
        panel->answer(2);
        QTRY_COMPARE(stage.statesRead(), 2);
        const auto patches = stage.host.fake.requestsTo("PATCH", "/goals/g2");
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().body, walkerQ("{'category':'VIGILANCE'}"));
        QCOMPARE(stage.host.fake.count("PATCH", "/goals/g1"), 0);
    }

    void progressStripFollowsTheRead()
    {
        WalkerStage stage;
        stage.host.fake.on("GET", "/onboarding/state",
                           walkerStateWith("{'moduleId':'intro','substepId':'intro'}"));
        stage.open();
        auto* strip = stage.page->findChild<OnboardingProgressStrip*>();
        QVERIFY(strip);
        QVERIFY(strip->isHidden());
        QTRY_VERIFY(!strip->isHidden());
        QCOMPARE(strip->counts(), (WalkerProgress{3, 9}));
        QCOMPARE(stage.statesRead(), 1);
    }
};

KELD_TEST(TestOnboardingWalkerPage);
#include "tst_onboarding_walker_page.moc"
