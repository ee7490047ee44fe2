#include "research_test_support.h"

#include "gallery_steps_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_research_page.h"
#include "theme/app_fonts.h"

#include <QTest>
#include <QVBoxLayout>

namespace ResearchGallery {

const QByteArray kPieces =
    "{'substeps':[{'id':'offer','title':'What you offer','description':'Products and services "
    "people buy from you'},{'id':'audience','title':'Who you serve'},{'id':'voice','title':"
    "'How you sound'},{'id':'story','title':'Your story'},{'id':'done','title':'Where you "
    "started'}]}";

const QByteArray kChapters =
    "{'operatesCandidates':{'description':'These are the places I found for you.','locations':"
    "[{'name':'Lyon, Croix-Rousse','isHq':true},{'name':'Villeurbanne'}]},"
    "'competitorProposals':[{'id':'c1','name':'Boulangerie Martin','angle':'Same street, same "
    "morning crowd','platforms':[{'platform':'instagram','handle':'martin.pain'},{'platform':"
    "'youtube','handle':''}],'website':'https://martin.test/'},{'id':'c2','name':'Le Fournil',"
    "'angle':'Sells online across the city'},{'id':'c3','name':'Pain & Co'}]}";

} // namespace ResearchGallery

class TestGalleryResearchStep final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void screens_data() { Gallery::addLookRows(); }

    void screens()
    {
        ONBOARDING_GALLERY_SCREEN_ROW(dark, tag);
        {
            // Generating: every piece loading, a hook in the strip.
            ResearchTest::Stage stage("{}", "{}", ResearchGallery::kPieces);
            stage.host.fake.on("POST", "/onboarding/substep/research/*",
                               ResearchTest::generating());
            stage.host.fake.on(
                "POST", "/onboarding/substep/research/done/generate",
                ResearchTest::ready("[]", ",'pamperingHooks':[{'text':'Your croissants have "
                                          "412 five-star reviews','confidence':0.9}]"));
            Gallery::Backdrop root;
            OnboardingResearchPage::Params params;
            params.scheduler = &stage.scheduler;
            auto* page = new OnboardingResearchPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 1000));
            QTRY_VERIFY(page->isGenerating(QStringLiteral("offer")));
            QTRY_VERIFY(page->visibleHook());
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("research_generating_") + tag,
                                   QSize(1100, 1000))
                         .isEmpty());
        }
        {
            // Ready pieces of every state, a locked row, both chapters after a Continue that
            // the outcome notices stopped.
            ResearchTest::Stage stage(ResearchGallery::kChapters,
                                      "{'done':{'status':'COMPLETED','source':'qa_interview'}}",
                                      ResearchGallery::kPieces);
            stage.host.fake.on(
                "POST", "/onboarding/substep/research/offer/generate",
                ResearchTest::ready("[{'label':'Sourdough loaves baked before dawn'},{'label':"
                                    "'Viennoiserie on weekends'},{'label':'Catering for offices'}]",
                                    ",'summary':'A neighbourhood bakery with a loyal morning "
                                    "crowd and a growing office trade.'"));
            stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                               ResearchTest::ready("[]"));
            stage.host.fake.on("POST", "/onboarding/substep/research/voice/generate",
                               planJson("{'candidates':[{'label':'x'}]}"));
            stage.host.fake.on("POST", "/onboarding/substep/research/story/generate",
                               planJson("{'status':'failed','message':'The search service was "
                                        "busy.'}"));
            stage.host.fake.on(
                "POST", "/onboarding/substep/competitors/confirm/commit",
                planJson("{'outcomes':[{'name':'Boulangerie Martin','status':'partial',"
                         "'platformsResolved':['instagram'],'platformsFailed':[{'reason':"
                         "'The YouTube channel could not be found.'}]},{'name':'Le Fournil',"
                         "'status':'tracked','identityWarning':'Two bakeries use this name in "
                         "Lyon.'}]}"));
            Gallery::Backdrop root;
            OnboardingResearchPage::Params params;
            params.scheduler = &stage.scheduler;
            auto* page = new OnboardingResearchPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 3000));
            QTRY_VERIFY(page->section(QStringLiteral("story")) &&
                        page->section(QStringLiteral("story"))->status ==
                            ResearchSectionState::Status::error);
            QTRY_VERIFY(page->section(QStringLiteral("offer")) &&
                        page->section(QStringLiteral("offer"))->status ==
                            ResearchSectionState::Status::ready);
            page->confirmPiece(QStringLiteral("voice"));
            page->onContinue();
            QTRY_VERIFY(!page->competitorOutcomes().isEmpty());
            QTRY_VERIFY(!page->isSaving());
            finishAnimations(&root);
            QVERIFY(
                !Gallery::save(&root, QStringLiteral("research_ready_") + tag, QSize(1100, 3000))
                     .isEmpty());
            page->reopenOperatesChapter();
            page->addOperatesRow();
            finishAnimations(&root);
            root.resize(500, 3200);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("research_ready_narrow_") + tag,
                                   QSize(500, 3200))
                         .isEmpty());
            // Narrow enough that the piece controls fold into "Answer" and the more menu.
            root.resize(420, 1500);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("research_ready_compact_") + tag,
                                   QSize(420, 1500))
                         .isEmpty());
        }
        {
            // Single-location mode and the operates candidates card.
            ResearchTest::Stage stage("{'operatesCandidates':{'singleLocationLikely':true}}", "{}",
                                      "{'substeps':[{'id':'offer','title':'What you offer'}]}");
            stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                               ResearchTest::ready("[{'label':'Bread'}]", ",'autoSkipped':true"));
            Gallery::Backdrop root;
            OnboardingResearchPage::Params params;
            params.scheduler = &stage.scheduler;
            auto* page = new OnboardingResearchPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 1300));
            QTRY_VERIFY(page->isSkipped(QStringLiteral("offer")));
            QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kAutoSkipGather));
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("research_single_location_") + tag,
                                   QSize(1100, 1300))
                         .isEmpty());
        }
        {
            ResearchTest::Stage stage("{}", "{}",
                                      "{'substeps':[{'id':'offer','title':'Councils'}]}");
            stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                               ResearchTest::ready(
                                   "[{'label':'Ward 4'}]",
                                   ",'operatesCandidates':{'category_hint':'REGION','candidates':"
                                   "[{'name':'Lyon 1er'},{'name':'Lyon 4e'},{'name':'Caluire'}]}"));
            Gallery::Backdrop root;
            OnboardingResearchPage::Params params;
            params.scheduler = &stage.scheduler;
            auto* page = new OnboardingResearchPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 1000));
            QTRY_VERIFY(page->showsOperatesCandidates());
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("research_operates_candidates_") + tag,
                                   QSize(1100, 1000))
                         .isEmpty());
        }
        {
            // The identity gate.
            ResearchTest::Stage stage;
            stage.host.fake.on("GET", "/onboarding/identity-hint",
                               planJson("{'data':{'name':'Dana Demo','handles':[{'platform':"
                                        "'Instagram','handle':'dana.bakes'}],'website':"
                                        "'https://dana.test/','roleLabel':'Baker'}}"));
            Gallery::Backdrop root;
            OnboardingResearchPage::Params params;
            params.scheduler = &stage.scheduler;
            auto* page = new OnboardingResearchPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 800));
            QTRY_COMPARE(page->view(), OnboardingResearchPage::View::identityGate);
            finishAnimations(&root);
            QVERIFY(
                !Gallery::save(&root, QStringLiteral("research_identity_") + tag, QSize(1100, 800))
                     .isEmpty());
        }
        {
            // The opening failed.
            ResearchTest::Stage stage;
            stage.host.fake.on("GET", "/onboarding/config/substeps/research",
                               planJson("{'message':'down'}", 503));
            Gallery::Backdrop root;
            OnboardingResearchPage::Params params;
            params.scheduler = &stage.scheduler;
            auto* page = new OnboardingResearchPage(std::move(params));
            onboardingGalleryStage(root, page, dark, QSize(1100, 700));
            QTRY_COMPARE(page->view(), OnboardingResearchPage::View::initError);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, QStringLiteral("research_init_error_") + tag,
                                   QSize(1100, 700))
                         .isEmpty());
        }
    }
};

KELD_TEST(TestGalleryResearchStep);
#include "tst_gallery_research_step.moc"
