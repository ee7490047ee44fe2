#include "walker_test_support.h"

#include "gallery_steps_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/await_task.h"
#include "support/test_registry.h"

#include "data/persona_catalogue.h"
#include "pages/onboarding/ai_consent_page.h"
#include "pages/onboarding/flow_choice_page.h"
#include "pages/onboarding/module_picker_page.h"
#include "pages/onboarding/onboarding_persona_pick_page.h"
#include "pages/onboarding/vertical_onboarding_flow.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "services/stores/preferences_store.h"
#include "state/vertical_onboarding_provider.h"
#include "theme/app_fonts.h"
#include "widgets/onboarding/accounts_to_read_section.h"
#include "widgets/onboarding/areas_picker_card.h"
#include "widgets/onboarding/substeps/api_key_paste_card.h"
#include "widgets/onboarding/substeps/file_upload_card.h"
#include "widgets/onboarding/substeps/oauth_substep_card.h"
#include "widgets/onboarding/substeps/strategy_proposal_substep_card.h"
#include "widgets/onboarding/team_invites_card.h"

#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace EntryGallery {

// A card alone on the page background with a margin.
void stageCard(Gallery::Backdrop& root, QWidget* card, bool dark, QSize size)
{
    Gallery::applyLook(&root, dark, 1.0);
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addWidget(card);
    layout->addStretch(1);
    root.resize(size);
    root.show();
}

bool shoot(Gallery::Backdrop& root, const QString& name, bool dark, QSize size)
{
    finishAnimations(&root);
    return !Gallery::save(&root, QStringLiteral("entry_") + name + u'_' + Gallery::tag(dark, 1.0),
                          size)
                .isEmpty();
}

// Once the accounts section has read the service's connections (LinkedIn is connected there).
bool linkedInShownConnected(Gallery::Backdrop& root)
{
    return QTest::qWaitFor(
        [&root] {
            auto* section = root.findChild<AccountsToReadSection*>();
            return section && section->connected().contains(QStringLiteral("linkedin"));
        },
        5000);
}

SubstepDescriptor descriptor(SubstepAnswerType type, const char* config)
{
    return SubstepDescriptor{QStringLiteral("m"), QStringLiteral("s"), type,
                             nlohmann::ordered_json::parse(walkerQ(config).toStdString())};
}

} // namespace EntryGallery

class TestGalleryEntryPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void pages_data() { Gallery::addLookRows(); }

    void pages()
    {
        using namespace EntryGallery;
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these screens");
        }
        const QSize wide(1200, 900);
        LoopbackServiceHost host;
        host.fake.on("GET", "/oauth/connections",
                     walkerJson("{'data':[{'provider':'linkedin','connected':true}]}"));
        host.fake.on("GET", "/onboarding/state",
                     walkerJson("{'progress':{'completed':4,'total':9}}"));
        host.fake.on(
            "POST", "/onboarding/substep/module-picker/picker/generate",
            walkerJson("{'areas':[{'key':'social','title':'Social media','question':'Which "
                       "posts and replies should I watch?','defaultChecked':true,'available':"
                       "true},{'key':'press','title':'Press and news','question':'What should "
                       "I flag from the news?','available':true},{'key':'ads','title':'Ads',"
                       "'question':'Q','defaultChecked':true,'available':false}]}"));
        PreferencesStore::instance().remove(QStringLiteral("vertical_onboarding_state"));
        VerticalOnboardingProvider provider;
        QTRY_VERIFY(provider.isHydrated());
        {
            Gallery::Backdrop root;
            onboardingGalleryStage(root, new FlowChoicePage({{}, &provider, {}, nullptr}), dark,
                                   wide);
            QVERIFY(shoot(root, QStringLiteral("flow_choice"), dark, wide));
        }
        {
            Gallery::Backdrop root;
            AiConsentPage::Params params;
            params.showDecision = true;
            params.inOnboardingFrame = true;
            onboardingGalleryStage(root, new AiConsentPage(std::move(params)), dark,
                                   QSize(1000, 1400));
            QVERIFY(shoot(root, QStringLiteral("ai_consent"), dark, QSize(1000, 1400)));
        }
        {
            Gallery::Backdrop root;
            onboardingGalleryStage(
                root, new VerticalOnboardingFlow({&provider, {}, nullptr, nullptr}), dark, wide);
            QVERIFY(shoot(root, QStringLiteral("vertical_picker"), dark, wide));
        }
        TestAwait::awaitTask(provider.selectVertical(QStringLiteral("poultry")));
        {
            Gallery::Backdrop root;
            onboardingGalleryStage(
                root, new VerticalOnboardingFlow({&provider, {}, nullptr, nullptr}), dark, wide);
            QVERIFY(shoot(root, QStringLiteral("vertical_poultry"), dark, wide));
        }
        TestAwait::awaitTask(provider.select(QStringLiteral("subtype"), QStringLiteral("layer")));
        {
            Gallery::Backdrop root;
            onboardingGalleryStage(root, new OnboardingReadyPage({&provider, {}, nullptr, nullptr}),
                                   dark, wide);
            QVERIFY(shoot(root, QStringLiteral("ready"), dark, wide));
        }
        {
            Gallery::Backdrop root;
            onboardingGalleryStage(root, new StubLandingPage({&provider, {}, nullptr, nullptr}),
                                   dark, wide);
            QVERIFY(shoot(root, QStringLiteral("stub_landing"), dark, wide));
        }
        {
            Gallery::Backdrop root;
            auto* page = new OnboardingPersonaPickPage({&provider, {}, nullptr, nullptr, nullptr});
            onboardingGalleryStage(root, page, dark, QSize(1200, 1900));
            page->chooseAccountType(PersonaAccountType::self);
            page->pickRole(*page->shownRoles().first());
            QVERIFY(linkedInShownConnected(root));
            QVERIFY(shoot(root, QStringLiteral("persona_pick"), dark, QSize(1200, 1900)));
        }
        {
            // Below 620 wide the account tiles stand one above the other, Continue at full width.
            Gallery::Backdrop root;
            auto* page = new OnboardingPersonaPickPage({&provider, {}, nullptr, nullptr, nullptr});
            onboardingGalleryStage(root, page, dark, QSize(560, 2600));
            page->chooseAccountType(PersonaAccountType::business);
            page->pickRole(*page->shownRoles().first());
            QVERIFY(linkedInShownConnected(root));
            QVERIFY(shoot(root, QStringLiteral("persona_pick_narrow"), dark, QSize(560, 2600)));
        }
        {
            Gallery::Backdrop root;
            ModulePickerPage::Params params;
            params.client = &DioClient::instance();
            params.cardApi = std::make_shared<const OnboardingWalkerApi>(DioClient::instance());
            auto* page = new ModulePickerPage(std::move(params));
            onboardingGalleryStage(root, page, dark, wide);
            QTRY_COMPARE(page->card()->view(), AreasPickerCard::View::list);
            QVERIFY(shoot(root, QStringLiteral("module_picker"), dark, wide));
        }
        {
            Gallery::Backdrop root;
            TeamInvitesPage::Params params;
            params.client = &DioClient::instance();
            auto* page = new TeamInvitesPage(std::move(params));
            onboardingGalleryStage(root, page, dark, wide);
            auto* card = page->findChild<TeamInvitesCard*>();
            card->addRow();
            card->submit();
            QVERIFY(shoot(root, QStringLiteral("team_invites"), dark, wide));
        }
    }

    void cards_data() { Gallery::addLookRows(); }

    void cards()
    {
        using namespace EntryGallery;
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these cards");
        }
        const QSize size(760, 560);
        const SubstepCommit none = [](const SubstepResult&) {};
        const QList<std::pair<QString, std::function<QWidget*()>>> cards{
            {QStringLiteral("oauth"),
             [&] {
                 return new OauthSubstepCard(
                     descriptor(SubstepAnswerType::oauth,
                                "{'provider':'linkedin','question':'Connect your "
                                "LinkedIn','rationale':'I read your posts to learn "
                                "your voice.'}"),
                     none);
             }},
            {QStringLiteral("oauth_unsupported"),
             [&] {
                 return new OauthSubstepCard(
                     descriptor(SubstepAnswerType::oauth, "{'provider':'Gmail'}"), none);
             }},
            {QStringLiteral("strategy"),
             [&] {
                 return new StrategyProposalSubstepCard(
                     descriptor(SubstepAnswerType::strategyProposal,
                                "{'strategyProposals':[{'strategyId':'s1','name':'Own the local "
                                "sourdough conversation','narrative':'Answer every question about "
                                "sourdough in Lyon within the hour.','subjectNames':['Sourdough',"
                                "'Lyon bakeries'],'routineDescriptions':['Draft a reply for each "
                                "question','Share one tip a week'],'aggregationWindowMinutes':120,"
                                "'competitionWarnings':[{'reason':'Overlaps your newsletter plan',"
                                "'strategyId':'s0'}]}]}"),
                     none);
             }},
            {QStringLiteral("strategy_empty"),
             [&] {
                 return new StrategyProposalSubstepCard(
                     descriptor(SubstepAnswerType::strategyProposal, "{}"), none);
             }},
            {QStringLiteral("file_upload"),
             [&] {
                 return new FileUploadCard(
                     descriptor(SubstepAnswerType::fileUpload,
                                "{'question':'Upload your media kit','rationale':"
                                "'A PDF is best.','acceptedFormats':['pdf','docx']}"),
                     none);
             }},
            {QStringLiteral("api_key"),
             [&] {
                 return new ApiKeyPasteCard(
                     descriptor(SubstepAnswerType::apiKeyPaste,
                                "{'providerLabel':'Mailchimp','rationale':'Find it "
                                "under Account, Extras, API keys.'}"),
                     none);
             }},
        };
        for (const auto& [name, make] : cards) {
            Gallery::Backdrop root;
            stageCard(root, make(), dark, size);
            QVERIFY(shoot(root, QStringLiteral("card_") + name, dark, size));
        }
    }
};

KELD_TEST(TestGalleryEntryPages);
#include "tst_gallery_entry_pages.moc"
