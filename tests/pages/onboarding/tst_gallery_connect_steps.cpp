#include "plan_steps_support.h"

#include "gallery_steps_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_brand_kit_page.h"
#include "pages/onboarding/onboarding_connect_page.h"
#include "pages/onboarding/onboarding_important_dates_page.h"
#include "pages/onboarding/onboarding_subjects_page.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_text_field.h"

#include <QTest>
#include <QVBoxLayout>

namespace ConnectStepsGallery {

QByteArray stateOf(const QByteArray& module, const QByteArray& config)
{
    return "{'currentSubstep':{'moduleId':'" + module + "','substepId':'s','config':" + config +
           "},'progress':{'completed':6,'total':10}}";
}

// The step under `path` over `root` at `size`, in the row's look.
template <class Page>
Page* openScreen(Gallery::Backdrop& root, PlanStepScheduler& scheduler, const QString& path,
                 bool dark, QSize size)
{
    typename Page::Params params;
    params.controller = planStepController<Page>(path, &scheduler);
    params.go = [](const QString&) {};
    auto* page = new Page(std::move(params));
    onboardingGalleryStage(root, page, dark, size);
    return page;
}

// Saves `root` as `name` once what the page set off has settled; whether the picture was written.
bool saveScreen(Gallery::Backdrop& root, const QString& name, QSize size)
{
    finishAnimations(&root);
    return !Gallery::save(&root, name, size).isEmpty();
}

} // namespace ConnectStepsGallery

using namespace ConnectStepsGallery;

class TestGalleryConnectSteps final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void screens_data() { Gallery::addLookRows(); }

    void screens()
    {
        ONBOARDING_GALLERY_SCREEN_ROW(dark, tag);
        LoopbackServiceHost host;
        host.fake.on("GET", "/oauth/connections",
                     planJson("{'data':[{'provider':'linkedin','connected':true},{'provider':'"
                              "microsoft','connected':true}]}"));
        host.fake.on("GET", "/oauth/product-connections",
                     planJson("{'data':[{'product':'zoho_books','connected':true}]}"));
        host.fake.on("POST", "/onboarding/scrape/trigger", planJson("{}"));
        {
            PlanStepScheduler scheduler;
            host.fake.on("GET", "/onboarding/state",
                         planJson("{'progress':{'completed':3,'total':10}}"));
            host.fake.on(
                "GET", "/onboarding/persona-connections",
                planJson(
                    "{'connections':[{'provider':'linkedin','requirement':'required','rationale':"
                    "'Your posts show me how you write.'},{'provider':'instagram','requirement':{"
                    "'atLeastOneOf':'social'},'rationale':'Where your customers see "
                    "you.'},{'provider':"
                    "'twitter','requirement':{'atLeastOneOf':'social'}},{'provider':'youtube',"
                    "'recommended':true,'rationale':'Your videos.'},{'provider':'tiktok'}]}"));
            host.fake.on(
                "GET", "/onboarding/linkedin/companies",
                planJson(
                    "{'needsSelection':true,'options':[{'slug':'me','displayName':'Ada Lovelace'},"
                    "{'slug':'acme','displayName':'Acme Bakery','isCompany':true}]}"));
            Gallery::Backdrop root;
            auto* page = openScreen<OnboardingConnectPage>(
                root, scheduler, QStringLiteral("/onboarding/connect"), dark, QSize(1100, 1250));
            QTRY_COMPARE(page->view(), OnboardingConnectPage::View::ready);
            QTRY_VERIFY(page->companyChoiceNeeded());
            page->selectCompany(QStringLiteral("acme"));
            QVERIFY(
                saveScreen(root, QStringLiteral("onboarding_connect_") + tag, QSize(1100, 1250)));
        }
        {
            PlanStepScheduler scheduler;
            host.fake.on(
                "GET", "/onboarding/state",
                planJson(stateOf(
                    "conditional-connect",
                    "{'gaps':[{'provider':'google_workspace','satisfyGroup':'mail','rationale':"
                    "'Your inbox tells me who is waiting on you.','achievementTypes':['grow-"
                    "audience','win_back','third']},{'provider':'microsoft','satisfyGroup':"
                    "'mail'},{'provider':'hubspot','displayName':'HubSpot','rationale':'Your "
                    "deals.'},{'mode':'assisted','category':'erp','displayName':'Your ERP',"
                    "'requested':true,'achievementTypes':['close_books']},{'mode':'assisted',"
                    "'category':'pos','rationale':'Till sales by the hour.'}]}")));
            Gallery::Backdrop root;
            auto* page = openScreen<OnboardingConditionalConnectPage>(
                root, scheduler, QStringLiteral("/onboarding/conditional-connect"), dark,
                QSize(1100, 1100));
            QTRY_COMPARE(page->view(), OnboardingConditionalConnectPage::View::ready);
            QVERIFY(saveScreen(root, QStringLiteral("onboarding_conditional_connect_") + tag,
                               QSize(1100, 1100)));
        }
        {
            PlanStepScheduler scheduler;
            host.fake.on(
                "GET", "/onboarding/state",
                planJson(stateOf(
                    "subjects",
                    "{'subjectProposals':[{'id':'rev','label':'Reviews','category':'reputation',"
                    "'description':'What people say about the shop on Google and "
                    "Instagram.'},{'id':"
                    "'cash','label':'Cash flow','category':'money','description':'Money in and out "
                    "each "
                    "week.','connectors':[{'slug':'zoho_books','label':'Zoho "
                    "Books','rationale':'Your "
                    "invoices and "
                    "bills','integrated':true},{'slug':'tally','label':'Tally','rationale':"
                    "'If you keep your books "
                    "there'}]},{'id':'press','label':'Press','watchNote':'I read "
                    "the local news for "
                    "you.'}],'catalogOptions':[{'id':'weather','label':'Weather',"
                    "'description':'Rain keeps people at home.'},{'id':'events','label':'Local "
                    "events'}],"
                    "'expandCatalog':true}")));
            Gallery::Backdrop root;
            auto* page = openScreen<OnboardingSubjectsPage>(
                root, scheduler, QStringLiteral("/onboarding/subjects"), dark, QSize(1100, 1300));
            QTRY_COMPARE(page->view(), OnboardingChoiceStepPage::View::ready);
            page->toggleExpanded(QStringLiteral("cash"));
            page->togglePick(QStringLiteral("weather"));
            page->customField()->setText(QStringLiteral("Footfall on market days"));
            page->addCustomItem();
            QVERIFY(
                saveScreen(root, QStringLiteral("onboarding_subjects_") + tag, QSize(1100, 1300)));
        }
        {
            PlanStepScheduler scheduler;
            host.fake.on(
                "GET", "/onboarding/state",
                planJson(stateOf(
                    "important-dates",
                    "{'importantDateProposals':[{'id':'a','title':'Shop anniversary','date':"
                    "'2026-05-14','category':'formation','recurrence':'annual'},{'id':'b',"
                    "'title':'GST return','date':'2026-04-20','priority':'urgent','category':"
                    "'tax','recurrence':'monthly','notes':'File before the 20th.'},{'id':'c',"
                    "'title':'Spring market','priority':'high','category':'event'},{'id':'d',"
                    "'title':'Lease renewal','date':'2027-01-01','category':'property',"
                    "'recurrence':'one-time'}]}")));
            Gallery::Backdrop root;
            auto* page = openScreen<OnboardingImportantDatesPage>(
                root, scheduler, QStringLiteral("/onboarding/important-dates"), dark,
                QSize(1100, 1400));
            QTRY_COMPARE(page->view(), OnboardingChoiceStepPage::View::ready);
            page->toggleKept(QStringLiteral("d"));
            page->openAddForm();
            page->titleField()->setText(QStringLiteral("Diwali sale"));
            page->setFormDate(QDate(2026, 11, 8));
            page->submitAddForm();
            page->openAddForm();
            page->titleField()->setText(QStringLiteral("Staff party"));
            QVERIFY(saveScreen(root, QStringLiteral("onboarding_important_dates_") + tag,
                               QSize(1100, 1400)));
        }
        for (const bool existing : {false, true}) {
            PlanStepScheduler scheduler;
            host.fake.on("GET", "/onboarding/state",
                         planJson("{'progress':{'completed':9,'total':10}}"));
            host.fake.on(
                "GET", "/brand-kits/default",
                existing
                    ? planJson(
                          "{'data':{'id':'k1','name':'Acme Bakery','houseTone':'Warm, local, a "
                          "little cheeky.','logoFileId':'f1','brandColors':{'primary':'#D97548',"
                          "'accent':'#2D8B3D'}}}")
                    : planJson("{}", 404));
            Gallery::Backdrop root;
            auto* page = openScreen<OnboardingBrandKitPage>(
                root, scheduler, QStringLiteral("/onboarding/brand-kit"), dark, QSize(1100, 1000));
            QTRY_COMPARE(page->view(), OnboardingBrandKitPage::View::form);
            if (!existing) {
                page->save();
            }
            QVERIFY(saveScreen(
                root,
                QStringLiteral("onboarding_brand_kit_") +
                    (existing ? QStringLiteral("existing_") : QStringLiteral("new_")) + tag,
                QSize(1100, 1000)));
        }
    }
};

KELD_TEST(TestGalleryConnectSteps);
#include "tst_gallery_connect_steps.moc"
