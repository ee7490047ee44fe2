#include "plan_steps_support.h"

#include "gallery_steps_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_area_cards_page.h"
#include "pages/onboarding/onboarding_decisions_plan_page.h"
#include "pages/onboarding/onboarding_tracking_plan_page.h"
#include "theme/app_fonts.h"
#include "widgets/onboarding/decision_group_card.h"
#include "widgets/onboarding/tracking_section_card.h"

#include <QTest>
#include <QVBoxLayout>

namespace StepPlanGallery {

const QByteArray kTracking =
    "{'data':{'timezone':{'label':'India'},'sections':[{'key':'news','title':'News and press',"
    "'helpsWith':{'line':'What the papers and trade sites say about you and your rivals.'},"
    "'connect':{'mode':'single','providers':[{'provider':'google','displayName':'Google'}]},"
    "'rows':[{'rowId':'n1','source':'Acme Bakery in the press','why':'Your name in the news',"
    "'cadenceMinutes':60,'cadenceOptions':[{'label':'Hourly','value':60},{'label':'Daily',"
    "'value':1440}]},{'rowId':'n2','source':'Bakery Trade Weekly','ticked':false,'cadenceMinutes':"
    "45,'cadenceOptions':[{'label':'Hourly','value':60}]},{'rowId':'n3','source':'Google "
    "Alerts: sourdough','automatic':true}]},{'key':'social','title':'Social accounts','connect':"
    "{'mode':'choice','providers':[{'provider':'twitter','displayName':'X'},{'provider':"
    "'instagram','displayName':'Instagram','connected':true}]},'rows':[{'rowId':'s1','source':"
    "'@acmebakery','why':'Your own account'}]},{'key':'dates','title':'Important dates','rows':"
    "[{'rowId':'d1','title':'Spring market','date':'2026-03-01','why':'You sell there every "
    "year'},{'rowId':'d2','title':'Shop anniversary','date':'someday'}]}],'catalog':[{'key':"
    "'crm','title':'Your customer list','line':'We set up the import for you.','mode':'fde'},{"
    "'key':'shop','title':'Your online shop','line':'Orders and refunds'}]WARM}}";

QByteArray tracking(bool warming)
{
    QByteArray text = kTracking;
    return text.replace("WARM", warming ? ",'warming':true" : "");
}

QByteArray decisionsPlan()
{
    QByteArray rows;
    for (int i = 0; i < 12; ++i) {
        rows += (i ? "," : "");
        rows +=
            "{'rowKey':'m" + QByteArray::number(i) + "','condition':'A refund over $" +
            QByteArray::number(50 * (i + 1)) + "','severity':'" +
            (i == 0   ? "critical"
             : i == 1 ? "important"
                      : "routine") +
            "','streams':['stripe','email'],'actions':['Tell you the same day','Draft a reply']" +
            (i == 2 ? ",'ticked':false" : "") + "}";
    }
    return "{'data':{'degraded':true,'degradedReason':'Only your website was readable.','floor':{"
           "'label':'I will always','items':['Keep spam and cold pitches out','Never pay anything "
           "without asking']},'groups':[{'key':'money','title':'Money','rows':[" +
           rows +
           "]},{'key':'stream:news','title':'From the news','rows':[{'rowKey':'n1','condition':"
           "'A rival opens nearby','severity':'important','streams':['news']}]}],'judgeText':"
           "'Anything about money or a deadline comes to you; the rest waits for the weekly "
           "note.'}}";
}

QByteArray cards(bool warming)
{
    return QByteArray(
               "{'data':{'planNote':{'summary':'Most of what matters to you happens in the "
               "press and on your reviews.','cadenceNote':'I check the press hourly and reviews "
               "daily.','weakness':'Little on social yet.'},'areas':[{'key':'press','title':"
               "'Press','question':'Who is talking about you?','whatHappens':'I send you a short "
               "note when a story mentions you.','rows':[{'rowId':'p1','label':'Acme Bakery in "
               "the press','state':'watching','detail':'Hourly','sectionKey':'news','ticked':"
               "true,'requiredByGoalIds':['g1','g2']},{'rowId':'p2','label':'Bakery Trade "
               "Weekly','state':'found','detail':'Daily','sectionKey':'news','ticked':false},{"
               "'rowId':'p3','state':'looking','detail':'Looking','sectionKey':'news'},{"
               "'rowId':'x:y:google_ads','label':'Your ads','state':'connect','detail':"
               "'Connect','sectionKey':'ads','requiredByGoalIds':['g1']},{'rowId':'p5',"
               "'label':'An old feed','state':'paused','detail':'Paused','sectionKey':'news',"
               "'ticked':true}],'goals':[{'id':'g1','title':'Be known locally','selected':"
               "true},{'id':'g2','title':'Win back quiet customers'}],'decisions':[{"
               "'description':'Answer a bad review','requiresApproval':true},{'description':"
               "'Flag a story about a rival'}]},{'key':'social','title':'Social','question':"
               "'Where do people find you?','thin':true") +
           (warming ? QByteArray(",'warming':true") : QByteArray()) + "}]" +
           (warming ? QByteArray(",'warming':true") : QByteArray()) + "}}";
}

} // namespace StepPlanGallery

using namespace StepPlanGallery;

class TestGalleryStepPlans final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void screens_data() { Gallery::addLookRows(); }

    void screens()
    {
        ONBOARDING_GALLERY_SCREEN_ROW(dark, tag);
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/state",
                     planJson("{'progress':{'completed':8,'total':10}}"));
        for (const bool warming : {true, false}) {
            PlanStepScheduler scheduler;
            host.fake.on("GET", "/onboarding/tracking-plan", planJson(tracking(warming)));
            Gallery::Backdrop root;
            OnboardingTrackingPlanPage::Params params;
            params.controller = planStepController<OnboardingTrackingPlanPage>(
                QStringLiteral("/onboarding/tracking-plan"), &scheduler);
            auto* page = new OnboardingTrackingPlanPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 1900));
            QTRY_COMPARE(page->view(), OnboardingTrackingPlanPage::View::ready);
            if (!warming) {
                host.fake.on("POST", "/onboarding/assisted-connect", planJson("{}"));
                page->requestCatalogEntry(QStringLiteral("crm"));
                QTRY_VERIFY(!page->requestedCatalogKeys().isEmpty());
                page->sectionCard(QStringLiteral("dates"))->openAddDate();
            }
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root,
                                   QStringLiteral("tracking_plan_") +
                                       (warming ? QStringLiteral("warming_") : QString()) + tag,
                                   QSize(1100, 1900))
                         .isEmpty());
        }
        {
            PlanStepScheduler scheduler;
            host.fake.on("GET", "/onboarding/decisions-plan",
                         planJson("{'data':{'generating':true}}"));
            Gallery::Backdrop root;
            OnboardingDecisionsPlanPage::Params params;
            params.controller = planStepController<OnboardingDecisionsPlanPage>(
                QStringLiteral("/onboarding/decisions-plan"), &scheduler);
            auto* page = new OnboardingDecisionsPlanPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 700));
            QTRY_VERIFY(page->isWarming());
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("decisions_plan_warming_") + tag,
                                   QSize(1100, 700))
                         .isEmpty());
            host.fake.on("GET", "/onboarding/decisions-plan", planJson(decisionsPlan()));
            page->bootstrap();
            QTRY_COMPARE(page->view(), OnboardingDecisionsPlanPage::View::ready);
            page->toggleFloor();
            finishAnimations(&root);
            QVERIFY(
                !Gallery::save(&root, QStringLiteral("decisions_plan_") + tag, QSize(1100, 2200))
                     .isEmpty());
        }
        for (const bool warming : {true, false}) {
            PlanStepScheduler scheduler;
            host.fake.on("GET", "/onboarding/cards", planJson(cards(warming)));
            Gallery::Backdrop root;
            OnboardingAreaCardsPage::Params params;
            params.controller = planStepController<OnboardingAreaCardsPage>(
                QStringLiteral("/onboarding/area-cards"), &scheduler);
            auto* page = new OnboardingAreaCardsPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 1500));
            QTRY_COMPARE(page->view(), OnboardingAreaCardsPage::View::cards);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root,
                                   QStringLiteral("area_cards_") +
                                       (warming ? QStringLiteral("warming_") : QString()) + tag,
                                   QSize(1100, 1500))
                         .isEmpty());
        }
    }
};

KELD_TEST(TestGalleryStepPlans);
#include "tst_gallery_step_plans.moc"
