#include "plan_steps_support.h"

#include "gallery_steps_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_plan_sheet_page.h"
#include "pages/onboarding/onboarding_review_plan_page.h"
#include "pages/onboarding/onboarding_rules_plan_page.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

const QSize kPlanGallerySize(1100, 1500);

// A sheet with every row type, a content plan with its own renderings, and their questions.
const QByteArray kGallerySheets =
    "{'data':{'degraded':true,'sheets':[{'sheetId':'s1','title':'Win back quiet customers',"
    "'goalIds':['g1','g2'],'rows':[{'key':'days','type':'threshold','label':'Quiet for (days)',"
    "'value':30,'editableKeys':['value']},{'key':'ladder','type':'ladder','label':'Follow-ups',"
    "'params':{'10':'10|WhatsApp|urgent','2':'2|email|polite','5':'5|email|firm'}},{'key':"
    "'channel','type':'choice','label':'Channel','value':'Email','editableKeys':['value']},{"
    "'key':'crm','type':'binding','label':'Customer list','value':'HubSpot'},{'key':'inbox',"
    "'type':'binding','label':'Replies go to','value':'Slack or Teams'},{'key':'cadence','type':"
    "'routine','label':'Check-in','value':'weekly on Monday'},{'key':'note','type':'text',"
    "'label':'Note','value':'Skip anyone who bought this month'}],'questions':[{'key':'budget',"
    "'label':'Can I spend on win-back offers?','kind':'budget','answer':'yes:25000'},{'key':"
    "'tone','label':'How warm should I be?','options':['Warm','Neutral','Brisk']}]},{'sheetId':"
    "'s2','template':'content-plan','title':'Content plan','goalIds':['g1'],'rows':[{'key':"
    "'voice','type':'text','label':'Voice','value':'Plain and friendly'},{'key':'pillar1','type':"
    "'text','label':'Pillar','value':'Thought leadership|g1, g2 ,,g9'},{'key':'rhythm','type':"
    "'routine','label':'Rhythm','value':'x|Tuesday|a how-to post'}]},{'sheetId':'s3','title':"
    "'Grow the list','approved':true,'approvedAt':'2025-03-07T10:00:00'}]}}";

} // namespace

class TestGalleryPlanSteps final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void screens_data() { Gallery::addLookRows(); }

    void screens()
    {
        ONBOARDING_GALLERY_SCREEN_ROW(dark, tag);
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/state",
                     planJson("{'progress':{'completed':7,'total':9}}"));
        host.fake.on(
            "GET", "/goals",
            planJson("{'data':[{'id':'g1','name':'Win back quiet customers'},{'id':'g2',"
                     "'name':'Grow repeat orders'},{'id':'g9','name':'Be known locally'}]}"));
        host.fake.on("GET", "/onboarding/plan-sheets", planJson(kGallerySheets));
        host.fake.on("POST", "/onboarding/patch-row",
                     planJson("{'data':{'patched':{'label':'Quiet for (days)','value':45},"
                              "'previous':{'label':'Quiet for (days)','value':30},'summary':"
                              "'Waits two more weeks before the first nudge.'}}"));
        host.fake.on(
            "GET", "/onboarding/rules-plan",
            planJson("{'data':{'floorLabels':['Spam','Automated mail','Newsletters'],'flag':[{"
                     "'key':'f1','condition':'A customer complains in public','matters':"
                     "'critical','streams':['twitter','reddit'],'action':'Draft a reply for "
                     "you'},{'key':'f2','condition':'A large order comes in','matters':"
                     "'important','streams':['all']},{'key':'f3','condition':'Someone mentions "
                     "the brand','selected':false,'streams':['news','tiktok']}],'skip':[{'key':"
                     "'s1','condition':'Ads from competitors','streams':['meta-ads']}],'judge':{"
                     "'text':'Anything about money or a deadline comes to you; the rest waits for "
                     "the weekly review.'}}}"));
        host.fake.on(
            "GET", "/onboarding/review-plan",
            planJson("{'data':{'blockers':['Connect your inbox','Approve the content plan'],"
                     "'rows':[{'goalId':'g1','goalName':'Win back quiet customers','line':'I "
                     "check who went quiet and draft a note.','cron':'0 8 * * 1'},{'goalId':'g2',"
                     "'goalName':'Grow repeat orders','line':'A summary of repeat buyers.','cron':"
                     "'15 7 * * 3'},{'goalId':'g3','goalName':'Be known locally','direction':"
                     "'outward','line':'Posts drafts for your OK.','cron':'0 8 * * *'}],"
                     "'moments':{'morningNote':true,'weeklyReview':{'day':'Friday','enabled':"
                     "true,'goalCount':2},'contentDrafts':{'days':['Tuesday','Thursday']},"
                     "'instantAlerts':true}}}"));
        host.fake.on(
            "POST", "/onboarding/activate",
            planJson("{'data':{'activated':true,'results':{'failed':[{'kind':'twitter','id':"
                     "'tw/acme'},{'kind':'news','id':'n','label':'Acme news'},{'kind':'reddit',"
                     "'id':'r/acme'},{'kind':'youtube','id':'yt/acme'},{'kind':'trends','id':"
                     "'t'},{'kind':'keyword','id':'acme bakery'}]}}}"));

        {
            Gallery::Backdrop root;
            OnboardingPlanSheetPage::Params params;
            params.controller = planStepController<OnboardingPlanSheetPage>(
                QStringLiteral("/onboarding/plan-sheets"), nullptr);
            auto* page = new OnboardingPlanSheetPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 2300));
            QTRY_COMPARE(page->view(), OnboardingPlanSheetPage::View::ready);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("plan_sheets_") + tag, QSize(1100, 2300))
                         .isEmpty());
            // The row editor's panel, with a result shown.
            auto* editor = page->findChild<RowEditAffordance*>();
            QVERIFY(editor);
            editor->openPanel();
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("plan_sheets_editor_input_") + tag,
                                   QSize(1100, 900))
                         .isEmpty());
            editor->instructionField()->setText(QStringLiteral("wait 45 days"));
            editor->submit();
            QTRY_VERIFY(editor->patchResult());
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("plan_sheets_editor_diff_") + tag,
                                   QSize(1100, 900))
                         .isEmpty());
        }
        {
            // The scheduler outlives the page, which cancels its poll when it closes.
            PlanStepScheduler scheduler;
            Gallery::Backdrop root;
            OnboardingPlanSheetPage::Params params;
            params.controller = planStepController<OnboardingPlanSheetPage>(
                QStringLiteral("/onboarding/plan-sheets"), &scheduler);
            host.fake.on("GET", "/onboarding/plan-sheets",
                         planJson("{'data':{'status':'generating'}}"));
            auto* page = new OnboardingPlanSheetPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 800));
            QTRY_VERIFY(page->isWarming());
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("plan_sheets_warming_") + tag,
                                   QSize(1100, 800))
                         .isEmpty());
        }
        {
            Gallery::Backdrop root;
            OnboardingRulesPlanPage::Params params;
            params.controller = planStepController<OnboardingRulesPlanPage>(
                QStringLiteral("/onboarding/rules-plan"), nullptr);
            auto* page = new OnboardingRulesPlanPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 1300));
            QTRY_COMPARE(page->view(), OnboardingRulesPlanPage::View::ready);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("rules_plan_") + tag, QSize(1100, 1300))
                         .isEmpty());
        }
        {
            PlanStepScheduler scheduler;
            Gallery::Backdrop root;
            OnboardingReviewPlanPage::Params params;
            params.controller = planStepController<OnboardingReviewPlanPage>(
                QStringLiteral("/onboarding/review-plan"), &scheduler);
            auto* page = new OnboardingReviewPlanPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 1200));
            QTRY_COMPARE(page->view(), OnboardingReviewPlanPage::View::plan);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("review_plan_blockers_") + tag,
                                   QSize(1100, 1200))
                         .isEmpty());
            host.fake.on("GET", "/onboarding/review-plan",
                         planJson("{'data':{'rows':[{'goalId':'g1','goalName':'Win back quiet "
                                  "customers'}]}}"));
            page->bootstrap();
            QTRY_COMPARE(page->view(), OnboardingReviewPlanPage::View::plan);
            QTRY_VERIFY(page->plan() && page->plan()->blockers.isEmpty());
            page->activate();
            QTRY_COMPARE(page->view(), OnboardingReviewPlanPage::View::done);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("review_plan_failures_") + tag,
                                   QSize(1100, 800))
                         .isEmpty());
        }
    }
};

KELD_TEST(TestGalleryPlanSteps);
#include "tst_gallery_plan_steps.moc"
