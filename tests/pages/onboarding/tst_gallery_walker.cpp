#include "walker_test_support.h"

#include "gallery_steps_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "data/persona_catalogue.h"
#include "pages/onboarding/onboarding_complete_page.h"
#include "pages/onboarding/onboarding_walker_page.h"
#include "services/net/dio_client.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "theme/app_fonts.h"
#include "theme/ui/primary_button.h"
#include "widgets/onboarding/category_review_panel.h"
#include "widgets/onboarding/substeps/research_confirm_card.h"

#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

const QSize kWide(1100, 860);
const QSize kNarrow(600, 900);

// The beats the gallery shows, each as the state's current beat.
const QList<std::pair<QString, QByteArray>>& galleryBeats()
{
    static const QList<std::pair<QString, QByteArray>> beats{
        {"single_select",
         "{'moduleId':'tone','substepId':'voice','kind':'module','answerType':'single-select',"
         "'title':'How should I sound?','description':'Pick the voice I write in.','config':{"
         "'question':'Which voice fits you?','rationale':'You can change it later.','options':"
         "['Warm and plain','Crisp and formal','Playful'],'default':'Warm and plain'}}"},
        {"multi_select",
         "{'moduleId':'areas','substepId':'pick','kind':'module','answerType':'multi-select',"
         "'title':'Where should I help?','config':{'question':'Pick the areas','options':["
         "'Publishing','Inbox','Reviews','Reporting'],'maxSelections':2}}"},
        {"text",
         "{'moduleId':'about','substepId':'bio','kind':'module','answerType':'text','title':"
         "'In your words','config':{'question':'What do you do?','draft':'I run a bakery'}}"},
        {"oauth", "{'moduleId':'connect','substepId':'gmail','kind':'module','answerType':'oauth',"
                  "'config':{'question':'Connect your inbox'}}"},
        {"goal_proposal",
         "{'moduleId':'goals','substepId':'g1','kind':'module','answerType':'goal-proposal',"
         "'config':{'proposal':{'name':'Grow the newsletter to 5,000 readers',"
         "'metricName':'Subscribers','metricUnit':'readers','targetValue':168,"
         "'horizonKind':'window'},'ambiguities':[{'question':'Paid readers only?'}],"
         "'reasoning':'You want the newsletter to carry the shop.','tree_id':'t1'}}"},
        {"banner", "{'moduleId':'brand','substepId':'tone','kind':'module','answerType':'slider',"
                   "'title':'Brand tone'}"},
        {"intro", "{'moduleId':'intro','substepId':'intro','kind':'meta'}"},
    };
    return beats;
}

} // namespace

class TestGalleryWalker final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void screens_data() { Gallery::addLookRows(); }

    void screens()
    {
        ONBOARDING_GALLERY_SCREEN_ROW(dark, tag);
        for (const auto& [name, beat] : galleryBeats()) {
            LoopbackServiceHost host;
            host.fake.on("GET", "/onboarding/state", walkerStateWith(beat));
            host.fake.on("GET", "/onboarding/ingestion-status",
                         walkerJson("{'connectors':[{'connector':'gmail','state':'learning',"
                                    "'label':'Gmail'},{'connector':'linkedin','state':'done',"
                                    "'label':'LinkedIn'}]}"));
            for (const QSize size : {kWide, kNarrow}) {
                Gallery::Backdrop root;
                auto* page = new OnboardingWalkerPage({});
                onboardingGalleryStage(root, page, dark, size);
                QTRY_COMPARE(page->view(), OnboardingWalkerPage::View::beat);
                finishAnimations(&root);
                const QString suffix = size == kWide ? QString() : QStringLiteral("_narrow");
                QVERIFY(!Gallery::save(&root,
                                       QStringLiteral("walker_") + name + suffix + u'_' + tag, size)
                             .isEmpty());
            }
        }
    }

    void research_data() { Gallery::addLookRows(); }

    void research()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough");
        }
        LoopbackServiceHost host;
        host.fake.on("POST", "/onboarding/substep/research/bio/generate",
                     walkerJson("{'summary':'A pastry chef in Lyon who writes about sourdough.',"
                                "'candidates':[{'id':'a','label':'Pastry chef','confidence':0.9},"
                                "{'id':'b','label':'Lives in Lyon','confidence':0.7},"
                                "{'id':'c','label':'Runs a newsletter','confidence':0.4}],"
                                "'pamperingHooks':[{'text':'Your sourdough guide is quoted widely',"
                                "'confidence':0.8,'source':'Google'},{'text':'Featured in a city "
                                "magazine','confidence':70}]}"));
        Gallery::Backdrop root;
        ResearchConfirmCard::Params params;
        params.moduleId = QStringLiteral("research");
        params.substepId = QStringLiteral("bio");
        const auto api = std::make_shared<const OnboardingWalkerApi>(DioClient::instance());
        params.generate = [api] {
            return api->generateSubstep(QStringLiteral("research"), QStringLiteral("bio"));
        };
        params.commit = [api](nlohmann::ordered_json outputs) {
            return api->commitSubstep(std::move(outputs), QStringLiteral("research"),
                                      QStringLiteral("bio"));
        };
        auto* card = new ResearchConfirmCard(std::move(params));
        onboardingGalleryStage(root, card, dark, QSize(720, 900));
        QTRY_COMPARE(card->view(), ResearchConfirmCard::View::result);
        finishAnimations(&root);
        QVERIFY(!Gallery::save(&root, QStringLiteral("walker_research_") + Gallery::tag(dark, zoom),
                               QSize(720, 900))
                     .isEmpty());
    }

    void review_data() { Gallery::addLookRows(); }

    void review()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough");
        }
        PendingCategoryReview first;
        first.goalId = QStringLiteral("g1");
        first.category = QStringLiteral("VIGILANCE");
        first.goalName = QStringLiteral("Keep an eye on reviews");
        first.confidence = 0.426;
        PendingCategoryReview second = first;
        second.goalId = QStringLiteral("g2");
        Gallery::Backdrop root;
        auto* panel = new CategoryReviewPanel({first, second}, [] {});
        onboardingGalleryStage(root, panel, dark, QSize(720, 640));
        finishAnimations(&root);
        QVERIFY(!Gallery::save(&root,
                               QStringLiteral("walker_category_review_") + Gallery::tag(dark, zoom),
                               QSize(720, 640))
                     .isEmpty());
    }

    void completion_data() { Gallery::addLookRows(); }

    void completion()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough");
        }
        for (const bool withCompletion : {true, false}) {
            OnboardingCompletePage::Params params;
            if (withCompletion) {
                WalkerCompletion completion;
                completion.modulesActivated = {QStringLiteral("Growth"), QStringLiteral("Inbox")};
                completion.mandatesCount = 6;
                completion.subjectsCount = 14;
                completion.streamsCount = 3;
                completion.connectionsCount = 2;
                completion.firstBriefingAt =
                    QDateTime::currentDateTime().addDays(1).toUTC().toString(Qt::ISODate);
                params.completion = completion;
            }
            Gallery::Backdrop root;
            onboardingGalleryStage(root, new OnboardingCompletePage(std::move(params)), dark,
                                   kWide);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(
                         &root,
                         QStringLiteral("walker_complete_") +
                             (withCompletion ? QStringLiteral("full_") : QStringLiteral("empty_")) +
                             Gallery::tag(dark, zoom),
                         kWide)
                         .isEmpty());
        }
    }
};

KELD_TEST(TestGalleryWalker);
#include "tst_gallery_walker.moc"
