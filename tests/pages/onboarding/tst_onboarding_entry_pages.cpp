#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "data/persona_catalogue.h"
#include "pages/onboarding/ai_consent_page.h"
#include "pages/onboarding/flow_choice_page.h"
#include "pages/onboarding/module_picker_page.h"
#include "pages/onboarding/onboarding_persona_pick_page.h"
#include "pages/onboarding/vertical_onboarding_flow.h"
#include "pages/settings/ai_data_settings_page.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "services/stores/preferences_store.h"
#include "state/navigation_sink.h"
#include "state/vertical_onboarding_provider.h"
#include "theme/ui/elegant/elegant_choice_card.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/areas_picker_card.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace EntryPagesTest {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;
using AuthTest::AuthEnv;

QByteArray q(QByteArray text)
{
    return text.replace('\'', '"');
}

Reply json(const QByteArray& apostrophed, int status = 200)
{
    return Reply::bytes(q(apostrophed), status, "application/json");
}

// The auth environment (fake service, memory stores), a fresh vertical onboarding holder and the
// routes the pages asked for.
struct EntryStage {
    AuthEnv env;
    QStringList routes;
    std::unique_ptr<VerticalOnboardingProvider> provider;

    EntryStage()
    {
        PreferencesStore::instance().remove(QStringLiteral("vertical_onboarding_state"));
        provider = std::make_unique<VerticalOnboardingProvider>();
        NavigationSink::instance().setHandler(
            [this](const QString& route) { routes.append(route); });
    }
    ~EntryStage() { NavigationSink::instance().setHandler({}); }

    std::function<void(const QString&)> go()
    {
        return [this](const QString& route) { routes.append(route); };
    }
    VerticalOnboardingPageParams verticalParams()
    {
        VerticalOnboardingPageParams params;
        params.provider = provider.get();
        params.go = go();
        params.client = &DioClient::instance();
        return params;
    }
    [[nodiscard]] QByteArray bodyOf(const QByteArray& method, const QString& path,
                                    int index = 0) const
    {
        const auto sent = env.service.requestsTo(method, path);
        return index < sent.size() ? sent.at(index).body : QByteArray();
    }
};

QStringList cardTitles(QWidget* root)
{
    QStringList titles;
    for (ElegantChoiceCard* card : root->findChildren<ElegantChoiceCard*>()) {
        if (card->isVisible()) {
            titles.append(card->title());
        }
    }
    return titles;
}

ElegantChoiceCard* cardTitled(QWidget* root, const QString& title)
{
    for (ElegantChoiceCard* card : root->findChildren<ElegantChoiceCard*>()) {
        if (card->isVisible() && card->title() == title) {
            return card;
        }
    }
    return nullptr;
}

} // namespace EntryPagesTest

class TestOnboardingEntryPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { OnboardingHttpOverride::clear(); }

    void decliningSignsOutAndGoesToLogin()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("POST", "/auth/logout", json("{'status':'success'}"));
        AuthService auth;
        AiConsentPage::Params params;
        params.showDecision = true;
        params.inOnboardingFrame = true;
        params.controller =
            std::make_unique<AiConsentController>(AiConsentController::Inputs{&auth});
        params.go = stage.go();
        AiConsentPage page(std::move(params));
        page.resize(800, 900);
        page.show();
        QTest::mouseClick(page.notNowButton(), Qt::LeftButton);
        QVERIFY(page.isSigningOut());
        QVERIFY(!page.agreeButton()->isEnabled());
        page.agree();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/login")});
        QVERIFY(!page.isSigningOut());
        QCOMPARE(stage.env.service.count("PUT", "/user/ai-consent"), 0);
    }

    void aDoubleAgreeSendsOnePut()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("PUT", "/user/ai-consent", Reply::hanging());
        AuthService auth;
        AiConsentPage::Params params;
        params.showDecision = true;
        params.controller =
            std::make_unique<AiConsentController>(AiConsentController::Inputs{&auth});
        params.go = stage.go();
        AiConsentPage page(std::move(params));
        page.show();
        QTest::mouseClick(page.agreeButton(), Qt::LeftButton);
        QTest::mouseClick(page.agreeButton(), Qt::LeftButton);
        page.agree();
        page.notNow();
        QTRY_COMPARE(stage.env.service.count("PUT", "/user/ai-consent"), 1);
        QCOMPARE(page.agreeButton()->text(), QStringLiteral("Saving"));
        QVERIFY(!page.agreeButton()->isEnabled());
        QCOMPARE(stage.bodyOf("PUT", "/user/ai-consent"), q("{'granted':true}"));
        QCOMPARE(stage.env.service.count("POST", "/auth/logout"), 0);
    }

    void aFailedGrantShowsTheLineAndNotNowClearsIt()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("PUT", "/user/ai-consent", json("{'message':'no'}", 500));
        stage.env.service.on("POST", "/auth/logout", json("{'status':'success'}"));
        AuthService auth;
        AiConsentPage::Params params;
        params.showDecision = true;
        params.controller =
            std::make_unique<AiConsentController>(AiConsentController::Inputs{&auth});
        params.go = stage.go();
        AiConsentPage page(std::move(params));
        page.agree();
        QTRY_VERIFY(!page.isSaving());
        QCOMPARE(page.errorText(), std::optional(QString::fromUtf8(AiConsentPage::kGrantFailed)));
        QVERIFY(page.errorLine()->isVisibleTo(&page));
        QVERIFY(page.agreeButton()->isEnabled());
        QVERIFY(stage.routes.isEmpty());
        page.notNow();
        QVERIFY(!page.errorText());
        QVERIFY(!page.errorLine()->isVisibleTo(&page));
    }

    void agreeingWithoutASessionGoesHome()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on(
            "PUT", "/user/ai-consent",
            json("{'status':'ok','data':{'granted':true,'requiresConsent':false}}"));
        AuthService auth;
        AiConsentPage::Params params;
        params.showDecision = true;
        params.controller =
            std::make_unique<AiConsentController>(AiConsentController::Inputs{&auth});
        params.go = stage.go();
        AiConsentPage page(std::move(params));
        page.resize(1200, 800);
        page.agree();
        QTRY_COMPARE(stage.routes.size(), 1);
        QVERIFY(stage.routes.first() == QStringLiteral("/dashboard") ||
                stage.routes.first() == QStringLiteral("/unified-home"));
        QTRY_VERIFY(!page.isSaving());
    }

    // On a window shorter than the statement, the page scrolls: every line keeps the height
    // it needs at its width instead of being squeezed into the window.
    void consentScrollsRatherThanSqueezes()
    {
        AuthService auth;
        AiConsentPage::Params params;
        params.showDecision = true;
        params.controller =
            std::make_unique<AiConsentController>(AiConsentController::Inputs{&auth});
        AiConsentPage page(std::move(params));
        page.resize(1280, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* scroll = page.findChild<QScrollArea*>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->widget()->height() > scroll->viewport()->height());
        const QList<StyledTextLabel*> labels = scroll->widget()->findChildren<StyledTextLabel*>();
        QVERIFY(labels.size() > 10);
        for (const StyledTextLabel* label : labels) {
            if (!label->isVisibleTo(&page) || label->text().isEmpty()) {
                continue;
            }
            const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                          : label->sizeHint().height();
            QVERIFY2(label->height() >= needed, qPrintable(label->text()));
        }
    }

    // In the settings page "AI and your data" the statement fills the page below the bar.
    void settingsFormFillsItsPage()
    {
        AiDataSettingsPage settings;
        settings.resize(1280, 800);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        auto* consent = settings.findChild<AiConsentPage*>();
        QVERIFY(consent);
        QTRY_VERIFY(consent->height() > 600);
    }

    void readOnlyFormHasNoDecision()
    {
        AiConsentPage page(AiConsentPage::Params{});
        QVERIFY(!page.agreeButton());
        QVERIFY(!page.notNowButton());
        QVERIFY(!page.errorLine());
        QVERIFY(!page.findChild<PageTopBar*>());
    }

    void flowChoiceTargets_data()
    {
        QTest::addColumn<QString>("intended");
        QTest::addColumn<QString>("target");
        QTest::newRow("none") << QString() << "/dashboard";
        QTest::newRow("settings") << "/settings"
                                  << "/settings";
    }

    void flowChoiceTargets()
    {
        using namespace EntryPagesTest;
        QFETCH(QString, intended);
        QFETCH(QString, target);
        EntryStage stage;
        QTRY_VERIFY(stage.provider->isHydrated());
        TestAwait::awaitTask(stage.provider->selectVertical(QStringLiteral("poultry")));
        FlowChoicePage page({intended, stage.provider.get(), stage.go(), nullptr});
        page.show();
        QCOMPARE(cardTitles(&page), (QStringList{QStringLiteral("Try the new flow"),
                                                 QStringLiteral("Use the existing flow")}));
        page.useExistingFlow();
        QCOMPARE(stage.routes, QStringList{target});
        page.tryNewFlow();
        QTRY_COMPARE(stage.routes.size(), 2);
        QCOMPARE(stage.routes.value(stage.routes.size() - 1),
                 QStringLiteral("/onboarding/welcome"));
        QVERIFY(stage.provider->state().isEmpty());
    }

    void politicianLeadsToTheWalkerWithOneIntroduction()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("PUT", "/onboarding/step/introduction", json("{}"));
        QTRY_VERIFY(stage.provider->isHydrated());
        VerticalOnboardingFlow flow(stage.verticalParams());
        flow.show();
        QCOMPARE(flow.view(), VerticalOnboardingFlow::View::picker);
        QCOMPARE(cardTitles(&flow).size(), 3);
        flow.back();
        QCOMPARE(stage.routes, QStringList{QStringLiteral("/post-auth-choice")});
        QTest::mouseClick(cardTitled(&flow, QStringLiteral("Political")), Qt::LeftButton);
        QTRY_COMPARE(flow.view(), VerticalOnboardingFlow::View::step);
        QVERIFY(flow.findChild<StyledTextLabel*>() != nullptr);
        QCOMPARE(cardTitles(&flow), (QStringList{QStringLiteral("Political party"),
                                                 QStringLiteral("Individual politician"),
                                                 QStringLiteral("Agency or campaign team")}));
        QCOMPARE(cardTitled(&flow, QStringLiteral("Political party"))->cardLayout(),
                 ChoiceCardLayout::horizontal);
        flow.answer(QStringLiteral("role"), QStringLiteral("politician"));
        QTRY_COMPARE(stage.routes.value(stage.routes.size() - 1),
                     QStringLiteral("/onboarding/vertical/ready"));

        OnboardingReadyPage ready(stage.verticalParams());
        auto* button = ready.findChild<QWidget*>(QStringLiteral("ready-handoff-button"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Start your background setup"));
        ready.start();
        QTRY_COMPARE(stage.routes.value(stage.routes.size() - 1),
                     QStringLiteral("/onboarding/walker"));
        QCOMPARE(stage.env.service.count("PUT", "/onboarding/step/introduction"), 1);
        QCOMPARE(stage.bodyOf("PUT", "/onboarding/step/introduction"),
                 q("{'introductionStatus':'COMPLETED'}"));
        QVERIFY(stage.provider->state().completedAt());
    }

    void layerFarmLeadsToTheStubWithItsRows()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        QTRY_VERIFY(stage.provider->isHydrated());
        VerticalOnboardingFlow flow(stage.verticalParams());
        flow.show();
        flow.pickVertical(QStringLiteral("poultry"));
        QTRY_COMPARE(cardTitles(&flow).size(), 5);
        QCOMPARE(cardTitled(&flow, QStringLiteral("Layer farm"))->cardLayout(),
                 ChoiceCardLayout::vertical);
        // Back on the question shows the picker again.
        flow.back();
        QTRY_COMPARE(flow.view(), VerticalOnboardingFlow::View::picker);
        flow.pickVertical(QStringLiteral("poultry"));
        QTRY_COMPARE(flow.view(), VerticalOnboardingFlow::View::step);
        flow.answer(QStringLiteral("subtype"), QStringLiteral("layer"));
        QTRY_COMPARE(stage.routes.value(stage.routes.size() - 1),
                     QStringLiteral("/onboarding/vertical/ready"));

        OnboardingReadyPage ready(stage.verticalParams());
        QCOMPARE(
            ready.findChild<QWidget*>(QStringLiteral("ready-handoff-button"))->accessibleName(),
            QStringLiteral("Complete onboarding"));
        ready.start();
        QTRY_COMPARE(stage.routes.value(stage.routes.size() - 1), QStringLiteral("/landing/stub"));
        QCOMPARE(stage.env.service.count("PUT", "/onboarding/step/introduction"), 0);

        StubLandingPage stub(stage.verticalParams());
        QCOMPARE(stub.rows(), (QList<std::pair<QString, QString>>{
                                  {QStringLiteral("Portfolio"), QStringLiteral("Poultry")},
                                  {QStringLiteral("Subtype"), QStringLiteral("Layer farm")}}));
        stub.resetAndStartOver();
        QTRY_COMPARE(stage.routes.value(stage.routes.size() - 1),
                     QStringLiteral("/post-auth-choice"));
        QVERIFY(stage.provider->state().isEmpty());
        QVERIFY(
            !PreferencesStore::instance().getString(QStringLiteral("vertical_onboarding_state")));

        // Back on the ready page removes the answer and returns to the question.
        TestAwait::awaitTask(stage.provider->selectVertical(QStringLiteral("poultry")));
        TestAwait::awaitTask(
            stage.provider->select(QStringLiteral("subtype"), QStringLiteral("layer")));
        ready.back();
        QTRY_COMPARE(stage.routes.value(stage.routes.size() - 1),
                     QStringLiteral("/onboarding/vertical"));
        QVERIFY(!stage.provider->state().selection(QStringLiteral("subtype")));
    }

    void defaultVerticalIsFinished()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        QTRY_VERIFY(stage.provider->isHydrated());
        TestAwait::awaitTask(stage.provider->selectVertical(QStringLiteral("default")));
        VerticalOnboardingFlow flow(stage.verticalParams());
        QCOMPARE(flow.view(), VerticalOnboardingFlow::View::finished);
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/vertical/ready")});
        StubLandingPage stub(stage.verticalParams());
        QVERIFY(stub.rows().isEmpty());
    }

    void personaPickSendsItsRequestsInOrder()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("GET", "/oauth/connections", json("{'data':[]}"));
        stage.env.service.on("PUT", "/user/profile", json("{}"));
        stage.env.service.on("PUT", "/onboarding/step/introduction", json("{}"));
        QTRY_VERIFY(stage.provider->isHydrated());
        OnboardingPersonaPickPage::Params params;
        params.provider = stage.provider.get();
        params.go = stage.go();
        params.profileClient = &DioClient::instance();
        OnboardingPersonaPickPage page(std::move(params));
        page.resize(1000, 900);
        page.show();
        page.chooseAccountType(PersonaAccountType::business);
        page.setSearch(QStringLiteral("charity"));
        QCOMPARE(page.shownRoles().size(), 1);
        QCOMPARE(QString(page.shownRoles().first()->label), QStringLiteral("NGO or nonprofit"));
        page.pickRole(*page.shownRoles().first());
        QVERIFY(page.continueButton());
        page.businessName()->setText(QStringLiteral(" Helping Hands "));
        page.website()->setText(QStringLiteral("helping.org"));
        page.introduction()->setText(QStringLiteral("  We feed people. "));
        page.submit();
        page.submit();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        const QString professionType =
            QString(findRoleById(u"ngo") ? findRoleById(u"ngo")->professionType
                                         : page.pickedRole()->professionType);
        QCOMPARE(stage.env.service.count("PUT", "/user/profile"), 1);
        QCOMPARE(stage.bodyOf("PUT", "/user/profile"),
                 q("{'professionType':'" + professionType.toUtf8() +
                   "','accountType':'business','businessName':'Helping Hands','businessWebsite':"
                   "'https://helping.org'}"));
        QCOMPARE(stage.env.service.count("PUT", "/onboarding/step/introduction"), 1);
        QCOMPARE(stage.bodyOf("PUT", "/onboarding/step/introduction"),
                 q("{'introduction':{'data':{'roleId':'" + QString(page.pickedRole()->id).toUtf8() +
                   "','professionType':'" + professionType.toUtf8() +
                   "','accountType':'business','businessName':'Helping Hands','businessWebsite':"
                   "'https://helping.org','introduction':'We feed people.','onboardingPlatforms':"
                   "['twitter']}},'introductionStatus':'COMPLETED'}"));
        const VerticalOnboardingState& state = stage.provider->state();
        QCOMPARE(state.verticalId(), std::optional(QStringLiteral("default")));
        QCOMPARE(state.selection(QStringLiteral("role")),
                 std::optional(QString(page.pickedRole()->id)));
        QCOMPARE(state.selection(QStringLiteral("accountType")),
                 std::optional(QStringLiteral("business")));
        QVERIFY(state.completedAt());
    }

    void personaPickSwitchingTypeClearsThePick()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("GET", "/oauth/connections", json("{'data':[]}"));
        OnboardingPersonaPickPage page(
            {stage.provider.get(), stage.go(), nullptr, nullptr, nullptr});
        page.chooseAccountType(PersonaAccountType::business);
        page.setSearch(QStringLiteral("zzz"));
        QVERIFY(page.shownRoles().isEmpty());
        QVERIFY(page.findChild<StyledTextLabel*>(QStringLiteral("persona-no-match")));
        page.pickRole(freestyleRole());
        page.website()->setText(QStringLiteral("x.org"));
        page.introduction()->setText(QStringLiteral("kept"));
        page.chooseAccountType(PersonaAccountType::self);
        QVERIFY(!page.pickedRole());
        QVERIFY(page.searchText().isEmpty());
        QVERIFY(page.website()->text().isEmpty());
        QCOMPARE(page.introduction()->text(), QStringLiteral("kept"));
    }

    void personaPickStacksBelow620()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("GET", "/oauth/connections", json("{'data':[]}"));
        OnboardingPersonaPickPage page(
            {stage.provider.get(), stage.go(), nullptr, nullptr, nullptr});
        page.resize(1200, 1400);
        page.show();
        auto* gate = page.findChild<QWidget*>(QStringLiteral("account-type-gate"));
        QVERIFY(gate);
        const auto direction = [gate] {
            return static_cast<QBoxLayout*>(gate->layout())->direction();
        };
        QTRY_COMPARE(direction(), QBoxLayout::LeftToRight);
        page.chooseAccountType(PersonaAccountType::self);
        page.pickRole(*page.shownRoles().first());
        auto* button = page.findChild<PrimaryButton*>(QStringLiteral("persona-continue"));
        auto* row = page.findChild<QWidget*>(QStringLiteral("persona-continue-row"));
        QTRY_VERIFY(button->isVisible() && row->width() > 0);
        QTRY_VERIFY(button->width() < row->width() / 2);
        QCOMPARE(button->geometry().right(), row->rect().right());

        page.resize(560, 1400);
        QTRY_COMPARE(direction(), QBoxLayout::TopToBottom);
        QTRY_COMPARE(button->width(), row->width());
        page.resize(900, 1400);
        QTRY_COMPARE(direction(), QBoxLayout::LeftToRight);
        QTRY_VERIFY(button->width() < row->width() / 2);
    }

    void personaPickNewSectionsFadeInWithAnEmptySearch()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("GET", "/oauth/connections", json("{'data':[]}"));
        OnboardingPersonaPickPage page(
            {stage.provider.get(), stage.go(), nullptr, nullptr, nullptr});
        page.resize(1200, 1400);
        page.show();
        page.chooseAccountType(PersonaAccountType::business);
        auto* search = page.findChild<ElegantTextField*>(QStringLiteral("persona-search"));
        QVERIFY(search);
        search->setText(QStringLiteral("farm"));
        page.setSearch(QStringLiteral("farm"));
        // The new section starts transparent and ends without an effect.
        QVERIFY(search->parentWidget()->graphicsEffect());
        QTRY_VERIFY(!search->parentWidget()->graphicsEffect());
        page.chooseAccountType(PersonaAccountType::self);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto searches =
            page.findChildren<ElegantTextField*>(QStringLiteral("persona-search"));
        QCOMPARE(searches.size(), 1);
        QVERIFY(searches.first()->text().isEmpty());
        page.pickRole(*page.shownRoles().first());
        auto* preview = page.findChild<QWidget*>(QStringLiteral("persona-preview"));
        QVERIFY(preview && preview->graphicsEffect());
        QTRY_VERIFY(!preview->graphicsEffect());
    }

    void personaPickDuringADemonstrationSendsNoProfile()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("GET", "/oauth/connections", json("{'data':[]}"));
        stage.env.service.on("PUT", "/onboarding/step/introduction",
                             QList<Reply>{json("{}", 500), json("{}")});
        QTRY_VERIFY(stage.provider->isHydrated());
        OnboardingHttpOverride::set(&DioClient::instance());
        OnboardingPersonaPickPage page(
            {stage.provider.get(), stage.go(), nullptr, nullptr, nullptr});
        page.chooseAccountType(PersonaAccountType::self);
        page.pickRole(*page.shownRoles().first());
        page.website()->setText(QStringLiteral("   "));
        page.submit();
        QTRY_VERIFY(!page.isSaving());
        QCOMPARE(page.errorText(),
                 std::optional(QString::fromUtf8(OnboardingPersonaPickPage::kSaveFailed)));
        QVERIFY(stage.routes.isEmpty());
        page.submit();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.env.service.count("PUT", "/user/profile"), 0);
        QVERIFY(
            !stage.bodyOf("PUT", "/onboarding/step/introduction", 1).contains("businessWebsite"));
    }

    void modulePickerCommitsOnce()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on(
            "POST", "/onboarding/substep/module-picker/picker/generate",
            json("{'areas':[{'key':'a','title':'A','question':'q','defaultChecked':true,"
                 "'available':true}]}"));
        stage.env.service.on("POST", "/onboarding/substep/module-picker/picker/commit",
                             QList<Reply>{json("{}", 500), json("{}")});
        stage.env.service.on("GET", "/onboarding/state",
                             json("{'progress':{'completed':1,'total':4}}"));
        ModulePickerPage::Params params;
        params.go = stage.go();
        params.client = &DioClient::instance();
        ModulePickerPage page(std::move(params));
        QTRY_COMPARE(page.card()->view(), AreasPickerCard::View::list);
        page.card()->submit();
        page.card()->submit();
        QVERIFY(page.isCommitting());
        QTRY_VERIFY(!page.isCommitting());
        QCOMPARE(stage.env.service.count("POST", "/onboarding/substep/module-picker/picker/commit"),
                 1);
        QVERIFY(stage.routes.isEmpty());
        QVERIFY(page.card()->isEnabled());
        page.card()->submit();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.bodyOf("POST", "/onboarding/substep/module-picker/picker/commit", 1),
                 q("{'editedOutputs':{'areas':['a']}}"));
    }

    void teamInvitesBackRefusedHidesTheControl()
    {
        using namespace EntryPagesTest;
        EntryStage stage;
        stage.env.service.on("POST", "/onboarding/walker/back", Reply::empty(204));
        stage.env.service.on("GET", "/onboarding/state",
                             json("{'progress':{'completed':1,'total':4}}"));
        TeamInvitesPage::Params params;
        params.go = stage.go();
        params.client = &DioClient::instance();
        TeamInvitesPage page(std::move(params));
        page.show();
        page.back();
        QTRY_VERIFY(!page.canGoBack());
        QVERIFY(stage.routes.isEmpty());
        auto* back = page.shell()->findChild<PageBackButton*>();
        QVERIFY(!back || !back->isVisible());
    }
};

KELD_TEST(TestOnboardingEntryPages);
#include "tst_onboarding_entry_pages.moc"
