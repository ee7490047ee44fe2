#include "walker_test_support.h"

#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_qa_test_page.h"
#include "pages/onboarding/onboarding_vertical_qa_page.h"
#include "state/onboarding/onboarding_qa_controller.h"
#include "theme/app_fonts.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/onboarding_qa_card.h"

#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace QAGallery {

using Reply = FakeService::Reply;

const QString kNext = QStringLiteral("/onboarding/qa/next");

void stage(Gallery::Backdrop& root, QWidget* content, bool dark, QSize size, int margin)
{
    Gallery::applyLook(&root, dark, 1.0);
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(content);
    if (margin > 0) {
        layout->addStretch(1);
    }
    root.resize(size);
    root.show();
}

bool shoot(Gallery::Backdrop& root, const QString& name, bool dark, QSize size)
{
    finishAnimations(&root);
    return !Gallery::save(&root, QStringLiteral("qa_") + name + u'_' + Gallery::tag(dark, 1.0),
                          size)
                .isEmpty();
}

OnboardingQACard* card()
{
    OnboardingQACard::Params params;
    params.stepId = QStringLiteral("research");
    params.substepId = QStringLiteral("personal_background");
    params.openExternal = [](const QUrl&) { return true; };
    return new OnboardingQACard(std::move(params));
}

const QByteArray kSingle =
    "{'question':'Where do you do most of your work?','answerType':'single-select','options':["
    "'City hall','Regional parliament','Out in the neighbourhoods','All of these']}";

} // namespace QAGallery

class TestGalleryQAPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void screens_data() { Gallery::addLookRows(); }

    void screens()
    {
        using namespace QAGallery;
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these screens");
        }
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/state",
                     walkerJson("{'progress':{'completed':2,'total':7}}"));
        const QSize wide(1100, 860);
        {
            host.fake.on("GET", kNext, walkerJson(kSingle));
            Gallery::Backdrop root;
            OnboardingVerticalQAPage::Params params;
            params.openExternal = [](const QUrl&) { return true; };
            auto* page = new OnboardingVerticalQAPage(std::move(params));
            stage(root, page, dark, wide, 0);
            QTRY_COMPARE(page->card()->viewName(), QStringLiteral("question"));
            page->card()->controller()->tapOption(QStringLiteral("Regional parliament"));
            QVERIFY(shoot(root, QStringLiteral("page_single"), dark, wide));
        }
        {
            host.fake.on("GET", kNext, walkerJson(kSingle));
            Gallery::Backdrop root;
            auto* page = new OnboardingQATestPage({});
            stage(root, page, dark, wide, 0);
            QTRY_COMPARE(page->card()->viewName(), QStringLiteral("question"));
            QVERIFY(shoot(root, QStringLiteral("dev_preview"), dark, wide));
        }
        {
            host.fake.on("GET", kNext,
                         walkerJson("{'done':true,'summary':'You are a city councillor in Lyon "
                                    "focused on housing and transport.','extractedData':{"
                                    "'currentRole':'City councillor','city':'Lyon','topics':["
                                    "'housing','transport'],'yearsInOffice':6,'party':'Green'}}"));
            Gallery::Backdrop root;
            auto* page = new OnboardingVerticalQAPage({});
            stage(root, page, dark, wide, 0);
            QTRY_VERIFY(page->isDone());
            QVERIFY(shoot(root, QStringLiteral("page_done"), dark, wide));
        }
    }

    void cards_data() { Gallery::addLookRows(); }

    void cards()
    {
        using namespace QAGallery;
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these cards");
        }
        LoopbackServiceHost host;
        host.fake.on("GET", "/oauth/connections", walkerJson("{'data':[]}"));
        const QSize size(720, 520);
        struct Shot {
            QString name;
            Reply reply;
            std::function<void(OnboardingQACard*)> then;
        };
        const QList<Shot> shots{
            {QStringLiteral("loading"), Reply::hanging(), {}},
            {QStringLiteral("error"), walkerJson("{}", 500), {}},
            {QStringLiteral("multi_tell_me"),
             walkerJson("{'question':'Which topics should I follow for you?','answerType':"
                        "'multi-select','options':['Housing','Transport','Schools','Budget',"
                        "'Climate','Culture and sport']}"),
             [](OnboardingQACard* c) {
                 c->controller()->tapOption(QStringLiteral("Transport"));
                 c->controller()->tapOption(QStringLiteral("Housing"));
                 c->controller()->openFreeText();
                 c->controller()->tellMe()->setText(QStringLiteral("Mostly the new tram line."));
             }},
            {QStringLiteral("text"),
             walkerJson("{'question':'What should I call your office?'}"),
             {}},
            {QStringLiteral("oauth"),
             walkerJson("{'question':'Connect your LinkedIn so I can read your posts','answerType':"
                        "'oauth','requiredConnection':'linkedin'}"),
             {}},
            {QStringLiteral("oauth_launched"),
             walkerJson("{'question':'Connect your X account','answerType':'oauth',"
                        "'requiredConnection':'x'}"),
             [](OnboardingQACard* c) {
                 c->controller()->launchConnect();
                 c->controller()->confirmConnected();
             }},
            {QStringLiteral("oauth_unsupported"),
             walkerJson("{'question':'Connect TikTok','answerType':'oauth','requiredConnection':"
                        "'tiktok'}"),
             {}},
        };
        for (const Shot& shot : shots) {
            host.fake.on("GET", kNext, shot.reply);
            Gallery::Backdrop root;
            OnboardingQACard* c = card();
            stage(root, c, dark, size, 32);
            if (shot.name != QStringLiteral("loading")) {
                QTRY_VERIFY(c->viewName() != QStringLiteral("loading"));
            }
            if (shot.then) {
                shot.then(c);
            }
            QTRY_VERIFY(!c->controller()->isCheckingConnection());
            QVERIFY(shoot(root, QStringLiteral("card_") + shot.name, dark, size));
        }
    }
};

KELD_TEST(TestGalleryQAPages);
#include "tst_gallery_qa_pages.moc"
