#include "plan_steps_support.h"

#include "gallery_steps_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_connection_plan_page.h"
#include "pages/onboarding/onboarding_watch_plan_page.h"
#include "services/platform/web_authenticator.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "widgets/onboarding/connection_plan_rows.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

const QByteArray kGalleryConnectionPlan =
    "{'data':{'degraded':true,'buckets':{'connected':[{'provider':'google_workspace',"
    "'displayName':'Google Workspace'},{'provider':'instagram','displayName':'Instagram'}],"
    "'needed':[{'provider':'google_business_profile','displayName':'Google Business Profile',"
    "'why':'Where your reviews come in.','forGoalIds':['g1']},{'provider':'razorpay',"
    "'displayName':'Razorpay','why':'So I can see who buys again.','forGoalIds':['g2']},{"
    "'provider':'linkedin','displayName':'LinkedIn','why':'Your company "
    "page.','forGoalIds':['g3']},"
    "{'provider':'zoho_books','displayName':'Zoho Books','forGoalIds':['g2']}],'optional':[{"
    "'provider':'youtube','displayName':'YouTube','why':'Comments on your videos.'},{'provider':"
    "'assisted:pos','displayName':'Your till','why':'My team connects this one for you.',"
    "'assisted':true},{'provider':'assisted:erp','displayName':'Your ERP','assisted':true,"
    "'requested':true},{'provider':'unknown_tool','displayName':'Some other tool'}]},"
    "'noConnectionNeeded':[{'goalId':'g3','note':'I can start on this with public posts "
    "alone.'}]}}";

const QByteArray kGalleryOptions =
    "[{'label':'Few times a day','value':360},{'label':'Daily','value':1440},{'label':'Weekly',"
    "'value':10080}]";

const QByteArray kGalleryWatchPlan =
    "{'data':{'status':'ready','timezone':'Asia/Kolkata','timezoneRegionLabel':'India',"
    "'failures':[{'kind':'reddit'},{'kind':'calendar'}],'sections':[{'key':'news','title':'News',"
    "'kind':'news','rows':[{'candidateId':'n1','label':'Local food news','identifier':"
    "'https://news.example/food.rss','rationale':'Covers openings and reviews in your area.',"
    "'defaultCadenceMinutes':360,'cadenceOptions':" +
    kGalleryOptions +
    ",'forGoalIds':['g1','g3']},"
    "{'candidateId':'n2','identifier':'https://trade.example/bakery.xml','defaultCadenceMinutes':"
    "1440,'cadenceOptions':" +
    kGalleryOptions +
    "}]},{'key':'keyword','title':'Keywords','kind':"
    "'keyword','rows':[{'candidateId':'k1','label':'acme bakery','identifier':'acme bakery',"
    "'defaultCadenceMinutes':720,'cadenceOptions':" +
    kGalleryOptions +
    ",'forGoalIds':['g2']}]},"
    "{'key':'youtube','title':'YouTube channels','kind':'youtube','rows':[{'candidateId':'y1',"
    "'label':'Bake with Asha','identifier':'https://youtube.example/@asha','rationale':'A baker "
    "your customers follow.','cadenceOptions':[]}]}],'automatic':[{'label':'Your Google reviews',"
    "'provider':'g'},{'label':'Mentions of your brand on X','provider':'x'}]}}";

template <class Page> Page* galleryPage(const QString& path, PlanStepScheduler* scheduler)
{
    typename Page::Params params;
    params.controller = planStepController<Page>(path, scheduler);
    return new Page(std::move(params));
}

void gallerySave(QWidget* root, const QString& name, QSize size)
{
    finishAnimations(root);
    QVERIFY(!Gallery::save(root, name, size).isEmpty());
}

} // namespace

class TestGalleryConnectionWatchPlans final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void screens_data() { Gallery::addLookRows(); }

    void screens()
    {
        ONBOARDING_GALLERY_SCREEN_ROW(dark, tag);
        LoopbackServiceHost host;
        WebAuthenticator::setInstance(std::make_unique<ScriptedWebAuthenticator>());
        host.fake.on("GET", "/onboarding/state",
                     planJson("{'progress':{'completed':6,'total':9}}"));
        host.fake.on(
            "GET", "/goals",
            planJson("{'data':[{'id':'g1','name':'Answer every review'},{'id':'g2',"
                     "'name':'Grow repeat orders'},{'id':'g3','name':'Be known locally'}]}"));
        PlanStepScheduler scheduler;

        // The connection plan: loading, the content with the billing chooser open, no goals,
        // failed and noted.
        host.fake.on("GET", "/onboarding/connection-plan",
                     planJson(kGalleryConnectionPlan).withDelay(std::chrono::milliseconds(1500)));
        {
            Gallery::Backdrop root;
            auto* page = galleryPage<OnboardingConnectionPlanPage>(
                QStringLiteral("/onboarding/connection-plan"), &scheduler);
            onboardingGalleryStage(root, page, dark, QSize(1100, 900));
            gallerySave(&root, QStringLiteral("connection_plan_loading_") + tag, QSize(1100, 900));
            QTRY_COMPARE_WITH_TIMEOUT(page->view(), OnboardingConnectionPlanPage::View::content,
                                      5000);
            gallerySave(&root, QStringLiteral("connection_plan_") + tag, QSize(1100, 1700));
        }
        {
            std::unique_ptr<OverlayHost> overlay;
            host.fake.on("GET", "/onboarding/connection-plan", planJson(kGalleryConnectionPlan));
            auto* page = galleryPage<OnboardingConnectionPlanPage>(
                QStringLiteral("/onboarding/connection-plan"), &scheduler);
            overlay.reset(openOverlayWindow(page, QSize(1100, 1700)));
            QVERIFY(overlay);
            Gallery::applyLook(overlay.get(), dark, 1.0);
            QTRY_COMPARE(page->view(), OnboardingConnectionPlanPage::View::content);
            page->findChild<BillingComboRow*>()->openChooser();
            gallerySave(overlay.get(), QStringLiteral("connection_plan_chooser_") + tag,
                        QSize(1100, 1700));
        }
        for (const auto& [name, reply] :
             {std::pair{QStringLiteral("connection_plan_no_goals_"), planJson("{}", 409)},
              std::pair{QStringLiteral("connection_plan_failed_"), planJson("{}", 500)}}) {
            host.fake.on("GET", "/onboarding/connection-plan", reply);
            Gallery::Backdrop root;
            auto* page = galleryPage<OnboardingConnectionPlanPage>(
                QStringLiteral("/onboarding/connection-plan"), &scheduler);
            onboardingGalleryStage(root, page, dark, QSize(1100, 600));
            QTRY_VERIFY(page->view() != OnboardingConnectionPlanPage::View::loading);
            gallerySave(&root, name + tag, QSize(1100, 600));
        }
        {
            host.fake.on("GET", "/onboarding/connection-plan", planJson("{'data':{'buckets':{}}}"));
            host.fake.on("POST", "/onboarding/connection-plan/ack", planJson("{'data':{}}"));
            Gallery::Backdrop root;
            auto* page = galleryPage<OnboardingConnectionPlanPage>(
                QStringLiteral("/_dev/connection-plan"), &scheduler);
            onboardingGalleryStage(root, page, dark, QSize(1100, 600));
            QTRY_COMPARE(page->view(), OnboardingConnectionPlanPage::View::content);
            gallerySave(&root, QStringLiteral("connection_plan_empty_") + tag, QSize(1100, 600));
            page->onContinue();
            QTRY_COMPARE(page->view(), OnboardingConnectionPlanPage::View::confirmed);
            gallerySave(&root, QStringLiteral("connection_plan_noted_") + tag, QSize(1100, 600));
        }

        // The watch plan: warming with failures, ready, the row editor, empty and failed.
        {
            host.fake.on("GET", "/onboarding/watch-plan",
                         planJson("{'data':{'status':'warming','failures':[{'kind':'reddit'}]}}"));
            Gallery::Backdrop root;
            auto* page = galleryPage<OnboardingWatchPlanPage>(
                QStringLiteral("/onboarding/watch-plan"), &scheduler);
            onboardingGalleryStage(root, page, dark, QSize(1100, 900));
            QTRY_COMPARE(page->view(), OnboardingWatchPlanPage::View::warming);
            gallerySave(&root, QStringLiteral("watch_plan_warming_") + tag, QSize(1100, 900));
        }
        {
            host.fake.on("GET", "/onboarding/watch-plan", planJson(kGalleryWatchPlan));
            host.fake.on("POST", "/onboarding/patch-row",
                         planJson("{'data':{'patched':{'label':'Local food and drink news',"
                                  "'cadenceMinutes':1440},'previous':{'label':'Local food news',"
                                  "'cadenceMinutes':360},'summary':'Covers bars and cafes too, "
                                  "checked daily.'}}"));
            Gallery::Backdrop root;
            auto* page = galleryPage<OnboardingWatchPlanPage>(
                QStringLiteral("/onboarding/watch-plan"), &scheduler);
            onboardingGalleryStage(root, page, dark, QSize(1100, 1700));
            QTRY_COMPARE(page->view(), OnboardingWatchPlanPage::View::ready);
            QTRY_VERIFY(!page->goalNames().isEmpty());
            page->toggleRow(0, 1);
            gallerySave(&root, QStringLiteral("watch_plan_") + tag, QSize(1100, 1700));
            auto* editor = page->findChild<RowEditAffordance*>();
            QVERIFY(editor);
            editor->openPanel();
            editor->instructionField()->setText(QStringLiteral("include drinks, daily"));
            editor->submit();
            QTRY_VERIFY(editor->patchResult());
            gallerySave(&root, QStringLiteral("watch_plan_editor_") + tag, QSize(1100, 1100));
        }
        for (const auto& [name, reply] :
             {std::pair{QStringLiteral("watch_plan_empty_"),
                        planJson("{'data':{'status':'ready','sections':[]}}")},
              std::pair{QStringLiteral("watch_plan_failed_"), planJson("{}", 500)}}) {
            host.fake.on("GET", "/onboarding/watch-plan", reply);
            Gallery::Backdrop root;
            auto* page = galleryPage<OnboardingWatchPlanPage>(QStringLiteral("/_dev/watch-plan"),
                                                              &scheduler);
            onboardingGalleryStage(root, page, dark, QSize(1100, 700));
            QTRY_VERIFY(page->view() != OnboardingWatchPlanPage::View::loading);
            gallerySave(&root, name + tag, QSize(1100, 700));
        }
        WebAuthenticator::setInstance(nullptr);
    }
};

KELD_TEST(TestGalleryConnectionWatchPlans);
#include "tst_gallery_connection_watch_plans.moc"
