#include "plan_steps_support.h"

#include "gallery_steps_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_choice_steps.h"
#include "pages/onboarding/onboarding_goals_page.h"
#include "pages/onboarding/onboarding_strategize_page.h"
#include "services/net/dio_client.h"
#include "../../services/chat_engine_helpers_test_host.h"
#include "theme/app_fonts.h"
#include "utils/text_controller.h"
#include "state/chat/chat_controller.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/conversations/conversation_view.h"
#include "widgets/onboarding/strategize/embedded_setup_session_canvas.h"

#include <QTest>
#include <QVBoxLayout>

namespace GoalStepsGallery {

using namespace std::chrono_literals;

FakeService::Reply stepState(const QByteArray& module, const QByteArray& config)
{
    return planJson("{'currentSubstep':{'moduleId':'" + module + "','substepId':'s','config':" +
                    config + "},'progress':{'completed':4,'total':10}}");
}

const QByteArray kGoals =
    "{'answerType':'goal-proposal','goalGroups':[{'subjectId':'shop','subjectLabel':'Acme Bakery',"
    "'proposals':[{'title':'Grow weekday sales by a fifth','rationale':'Mornings are quiet next to "
    "your "
    "weekends.','metric':'weekday revenue','confidence':0.82},{'title':'Get 50 new "
    "reviews','metric':"
    "'review count','confidence':0.6},{'title':'Launch a loyalty "
    "card','confidence':0.74}]},{'subjectId':"
    "'cafe','subjectLabel':'The corner cafe','proposals':[{'title':'Keep food waste under "
    "5%','confidence':"
    "0.4}]}],'ungrouped':[{'title':'Take one day off a week','rationale':'You told me you work "
    "every day.',"
    "'confidence':0.9}]}";

} // namespace GoalStepsGallery

using namespace GoalStepsGallery;

class TestGalleryGoalSteps final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void screens_data() { Gallery::addLookRows(); }

    void screens()
    {
        ONBOARDING_GALLERY_SCREEN_ROW(dark, tag);
        LoopbackServiceHost host;
        const auto shoot = [&](Gallery::Backdrop& root, const QString& name, QSize size) {
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, name + u'_' + tag, size).isEmpty());
        };
        {
            host.fake.on(
                "GET", "/onboarding/state",
                stepState(
                    "competitors",
                    "{'competitorProposals':[{'id':'a','name':'Crumb & Co','angle':'Two streets "
                    "away, same sourdough crowd','platforms':[{'platform':'instagram','handle':"
                    "'crumbco'},{'platform':'youtube'}],'website':'https://crumb.co/'},{'id':'b',"
                    "'name':'The Daily Loaf','angle':'Sells to the same cafes'},{'id':'c','name':"
                    "'Rise Bakehouse'}]}"));
            Gallery::Backdrop root;
            OnboardingCompetitorsPage::Params params;
            params.controller = planStepController<OnboardingCompetitorsPage>({}, nullptr);
            auto* page = new OnboardingCompetitorsPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 900));
            QTRY_COMPARE(page->view(), OnboardingChoiceStepPage::View::ready);
            page->toggleProposal(QStringLiteral("b"));
            shoot(root, QStringLiteral("competitors"), QSize(1100, 900));
        }
        {
            host.fake.on(
                "GET", "/onboarding/state",
                stepState(
                    "achievement-proposal",
                    "{'proposals':[{'title':'Answer every review within a day','type':'reviews',"
                    "'confidence':0.9,'rationale':'You get about ten a week and answer few.'},{"
                    "'title':'Send a monthly note to regulars','type':'newsletter','confidence':"
                    "0.5},{'title':'Watch what rivals "
                    "charge','type':'prices','confidence':0.8}]}"));
            Gallery::Backdrop root;
            OnboardingAchievementPage::Params params;
            params.controller = planStepController<OnboardingAchievementPage>({}, nullptr);
            auto* page = new OnboardingAchievementPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 900));
            QTRY_COMPARE(page->view(), OnboardingChoiceStepPage::View::ready);
            page->toggleProposal(1, false);
            shoot(root, QStringLiteral("achievement"), QSize(1100, 900));
        }
        for (const bool single : {false, true}) {
            host.fake.on(
                "GET", "/onboarding/state",
                stepState("footprint",
                          single
                              ? QByteArray("{'footprintConfig':{'singleLocationLikely':true}}")
                              : QByteArray("{'footprintConfig':{'locations':[{'name':'Leeds high "
                                           "street','isHq':true},{'name':'York market'}]}}")));
            Gallery::Backdrop root;
            OnboardingFootprintPage::Params params;
            params.controller = planStepController<OnboardingFootprintPage>({}, nullptr);
            auto* page = new OnboardingFootprintPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 800));
            QTRY_VERIFY(page->mode() == OnboardingFootprintPage::Mode::rows ||
                        page->mode() == OnboardingFootprintPage::Mode::singleLocation);
            shoot(root, single ? QStringLiteral("footprint_single") : QStringLiteral("footprint"),
                  QSize(1100, 800));
        }
        {
            host.fake.on("GET", "/onboarding/state", stepState("goal-proposal", kGoals));
            PlanStepScheduler scheduler;
            Gallery::Backdrop root;
            OnboardingGoalsPage::Params params;
            params.controller = planStepController<OnboardingGoalsPage>({}, &scheduler);
            auto* page = new OnboardingGoalsPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 1500));
            QTRY_COMPARE(page->view(), OnboardingGoalsPage::View::list);
            page->customText()->setText(QStringLiteral("Open on Sundays"));
            page->addCustomItem();
            page->toggleSection(QStringLiteral("cafe"));
            shoot(root, QStringLiteral("goals"), QSize(1100, 1500));
        }
        {
            TestClock clock;
            host.fake.on(
                "GET", "/onboarding/state",
                stepState("goal-proposal", "{'answerType':'goal-proposal','personalizing':true}"));
            PlanStepScheduler scheduler;
            Gallery::Backdrop root;
            OnboardingGoalsPage::Params params;
            params.controller = planStepController<OnboardingGoalsPage>({}, &scheduler);
            auto* page = new OnboardingGoalsPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 600));
            QTRY_COMPARE(page->view(), OnboardingGoalsPage::View::crafting);
            shoot(root, QStringLiteral("goals_crafting"), QSize(1100, 600));
        }
        {
            host.fake.on("GET", "/onboarding/state",
                         stepState("goal-proposal", "{'ungrouped':'x'}"));
            Gallery::Backdrop root;
            OnboardingGoalsPage::Params params;
            params.controller = planStepController<OnboardingGoalsPage>({}, nullptr);
            auto* page = new OnboardingGoalsPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 600));
            QTRY_COMPARE(page->view(), OnboardingGoalsPage::View::loadFailed);
            shoot(root, QStringLiteral("goals_error"), QSize(1100, 600));
        }
    }

    void strategizeScreens_data() { Gallery::addLookRows(); }

    void strategizeScreens()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these screens");
        }
        {
            // The strategize step with a conversation under way on the second goal.
            ChatEngineTestHost chat;
            FakeService& fake = chat.rest.fake;
            fake.on("GET", "/onboarding/state", stepState("strategize", "{}"));
            fake.on(
                "GET", "/onboarding/strategize/state",
                planJson(
                    "{'goals':[{'goalId':'g1','goalName':'Grow weekday "
                    "sales','sessionStatus':'ratified'},"
                    "{'goalId':'g2','goalName':'Get 50 new reviews','sessionStatus':'in_progress',"
                    "'conversationId':'c2'},{'goalId':'g3','goalName':'Watch what rivals charge',"
                    "'category':'VIGILANCE'},{'goalId':'g4','goalName':'Hire','sessionStatus':'"
                    "skipped'}]}"));
            fake.on("POST", "/onboarding/strategize/g2/start-session",
                    planJson("{'conversationId':'c2'}"));
            fake.on(
                "GET", "/conversation/*",
                FakeService::Reply::json(nlohmann::ordered_json{{"data", {{"active", false}}}}));
            chat.serveConversation(
                QStringLiteral("c2"),
                nlohmann::ordered_json::array(
                    {ChatEngineTest::userMessage(
                         "u1", "Help me build a strategy for: Get 50 new reviews."),
                     nlohmann::ordered_json{
                         {"id", "a1"},
                         {"conversationId", "c2"},
                         {"content", "Happy to. Who leaves reviews for you today, and where?"},
                         {"direction", "INBOUND"},
                         {"createdAt", ChatEngineTest::nowIso()}}}));
            Gallery::Backdrop root;
            OnboardingStrategizePage::Params params;
            params.client = &DioClient::instance();
            auto* page = new OnboardingStrategizePage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 1000));
            QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("strategy-canvas")));
            // The conversation so far, read and shown (the view takes it in on its next frame).
            QTRY_VERIFY([page] {
                auto* canvas = page->findChild<EmbeddedSetupSessionCanvas*>();
                TranscriptView* transcript = canvas && canvas->conversationView()
                                                 ? canvas->conversationView()->transcript()
                                                 : nullptr;
                return canvas && canvas->chat() && canvas->chat()->messages().size() == 2 &&
                       transcript && transcript->builtRowCount() >= 2;
            }());
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("strategize_") + Gallery::tag(dark, zoom),
                                   QSize(1100, 1000))
                         .isEmpty());
        }
    }
};

KELD_TEST(TestGalleryGoalSteps);
#include "tst_gallery_goal_steps.moc"
