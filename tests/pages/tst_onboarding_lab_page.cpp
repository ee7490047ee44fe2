#include "support/await_task.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/menu_choice.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "data/persona_catalogue.h"
#include "pages/dev/onboarding_lab_page.h"
#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "state/onboarding/onboarding_lab_controller.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "widgets/onboarding/category_review_panel.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The walker state the running demonstration answers, read through the onboarding slot.
Json labPageWalkerState()
{
    auto reading = OnboardingHttpOverride::clientOrShared().request(
        HttpRequest::get(QStringLiteral("/onboarding/state")));
    return TestAwait::awaitTask(std::move(reading)).data();
}

QString labPageText(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

int labPageRoleIndex(const QString& label)
{
    int index = 0;
    for (const auto& role : onboardingPersonaRoles()) {
        if (QString(role.label) == label) {
            return index;
        }
        ++index;
    }
    return -1;
}

int labPageStepIndex(const OnboardingLabController& controller, const QString& title)
{
    const auto steps = controller.stepEntries();
    for (int i = 0; i < steps.size(); ++i) {
        if (steps.at(i).title == title) {
            return i;
        }
    }
    return -1;
}

} // namespace

class TestOnboardingLabPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { OnboardingHttpOverride::clear(); }

    void freshPageShowsTheFirstChoices()
    {
        OnboardingLabPage page(
            {std::make_unique<OnboardingLabController>(OnboardingLabController::Inputs{})});
        QCOMPARE(page.personaPill()->label(), QStringLiteral("Founder"));
        QCOMPARE(page.stepPill()->label(), QStringLiteral("From the beginning"));
        QVERIFY(page.newFlowSwitch()->value());
        QCOMPARE(page.startButton()->objectName(), QStringLiteral("onboarding-lab-start-button"));
        QVERIFY(page.jumpButton()->isEnabled());
        const auto personas = page.controller().personaEntries();
        QCOMPARE(personas.size(), 24);
        QStringList detailed;
        QStringList selected;
        for (const auto& entry : personas) {
            if (entry.label.endsWith(QStringLiteral(" (detailed example)"))) {
                detailed.append(entry.label);
            }
            if (entry.selected) {
                selected.append(entry.label);
            }
        }
        QCOMPARE(detailed,
                 (QStringList{"Founder (detailed example)", "Political leader (detailed example)",
                              "Restaurant chain (detailed example)"}));
        QCOMPARE(selected, QStringList{"Founder (detailed example)"});
        QCOMPARE(page.controller().stepEntries().size(), 9);
    }

    // The switch changes the flow's list and resets the step; a persona keeps it.
    void choicesFollowEachOther()
    {
        OnboardingLabPage page(
            {std::make_unique<OnboardingLabController>(OnboardingLabController::Inputs{})});
        auto& lab = page.controller();
        lab.chooseStep(3);
        QCOMPARE(page.stepPill()->label(), QStringLiteral("What you want to achieve"));
        Q_EMIT page.newFlowSwitch()->toggled(false);
        QVERIFY(!page.newFlowSwitch()->value());
        QCOMPARE(page.stepPill()->label(), QStringLiteral("From the beginning"));
        const auto steps = lab.stepEntries();
        QCOMPARE(steps.size(), 15);
        QCOMPARE(steps.at(4).title, QStringLiteral("Where you operate"));
        QVERIFY(steps.at(0).selected);
        lab.chooseStep(6);
        lab.choosePersona(labPageRoleIndex(QStringLiteral("Restaurant chain")));
        QCOMPARE(page.personaPill()->label(), QStringLiteral("Restaurant chain"));
        QCOMPARE(page.stepPill()->label(), QStringLiteral("Pick your goals"));
        lab.chooseStep(0);
        QCOMPARE(page.stepPill()->label(), QStringLiteral("From the beginning"));
    }

    // A pill's menu chooses for the page while it stands; its menu closes on the turn after the
    // page goes, and a choice made in that turn reaches nothing (the controller went with it).
    void aPillsChoiceReachesOnlyAStandingPage_data()
    {
        QTest::addColumn<bool>("step");
        QTest::addColumn<bool>("pageGone");
        QTest::newRow("persona, page standing") << false << false;
        QTest::newRow("persona, page gone") << false << true;
        QTest::newRow("step, page standing") << true << false;
        QTest::newRow("step, page gone") << true << true;
    }

    void aPillsChoiceReachesOnlyAStandingPage()
    {
        QFETCH(bool, step);
        QFETCH(bool, pageGone);
        QPointer<OnboardingLabPage> page = new OnboardingLabPage(
            {std::make_unique<OnboardingLabController>(OnboardingLabController::Inputs{})});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        ElegantDropdownButton* pill = step ? page->stepPill() : page->personaPill();
        QVERIFY(chooseFromMenuOf(host.get(), pill, 1, [&page, pageGone] {
            if (pageGone) {
                delete page;
            }
        }));
        if (!pageGone) {
            const OnboardingLabController& lab = page->controller();
            QVERIFY(step ? lab.stepEntries().at(1).selected : lab.personaEntries().at(1).selected);
        }
    }

    // Jump lands on the chosen step as the chosen persona, less the phases it does not see.
    void jumpOpensTheChosenPhase_data()
    {
        QTest::addColumn<bool>("newFlow");
        QTest::addColumn<QString>("persona");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("opens");
        QTest::newRow("from the beginning") << true << "Founder"
                                            << "Tell me about yourself"
                                            << "Tell me about yourself";
        QTest::newRow("new flow") << true << "Founder"
                                  << "Tracking tables"
                                  << "Tracking tables";
        QTest::newRow("founder, goals") << false << "Founder"
                                        << "Pick your goals"
                                        << "Pick your goals";
        QTest::newRow("founder, the hidden footprint") << false << "Founder"
                                                       << "Where you operate"
                                                       << "Confirm who you compete with";
        QTest::newRow("a personal persona, the hidden footprint") << false << "Business leader"
                                                                  << "Where you operate"
                                                                  << "Confirm who you compete with";
        QTest::newRow("restaurant chain, footprint") << false << "Restaurant chain"
                                                     << "Where you operate"
                                                     << "Where you operate";
        QTest::newRow("restaurant chain, goals") << false << "Restaurant chain"
                                                 << "Pick your goals"
                                                 << "Pick your goals";
    }

    void jumpOpensTheChosenPhase()
    {
        QFETCH(bool, newFlow);
        QFETCH(QString, persona);
        QFETCH(QString, step);
        QFETCH(QString, opens);
        LoopbackServiceHost host;
        QString location;
        OnboardingLabPage page(
            {std::make_unique<OnboardingLabController>(OnboardingLabController::Inputs{
                .go = [&location](const QString& to) { location = to; }})});
        auto& lab = page.controller();
        lab.setNewFlow(newFlow);
        lab.choosePersona(labPageRoleIndex(persona));
        lab.chooseStep(labPageStepIndex(lab, step));
        QTest::mouseClick(page.jumpButton(), Qt::LeftButton);
        QCOMPARE(location, QStringLiteral("/onboarding/walker"));
        const Json state = labPageWalkerState();
        QCOMPARE(labPageText(state["currentSubstep"]["title"]), opens);
        QCOMPARE(labPageText(state["personaSet"]), QStringLiteral("true"));
        QCOMPARE(host.fake.requests().size(), 0);
    }

    // Start opens the persona pick with no persona set, whatever was chosen; the flow carries.
    void startBeginsAtThePersonaPick_data()
    {
        QTest::addColumn<bool>("newFlow");
        QTest::addColumn<int>("total");
        QTest::newRow("new flow") << true << 12;
        QTest::newRow("classic flow, as the catch-all") << false << 18;
    }

    void startBeginsAtThePersonaPick()
    {
        QFETCH(bool, newFlow);
        QFETCH(int, total);
        LoopbackServiceHost host;
        QString location;
        OnboardingLabPage page(
            {std::make_unique<OnboardingLabController>(OnboardingLabController::Inputs{
                .go = [&location](const QString& to) { location = to; }})});
        page.controller().setNewFlow(newFlow);
        page.controller().choosePersona(labPageRoleIndex(QStringLiteral("Political leader")));
        page.controller().chooseStep(2);
        QTest::mouseClick(page.startButton(), Qt::LeftButton);
        QCOMPARE(location, QStringLiteral("/onboarding/welcome"));
        const Json state = labPageWalkerState();
        QCOMPARE(labPageText(state["personaSet"]), QStringLiteral("false"));
        QCOMPARE(labPageText(state["currentSubstep"]["moduleId"]), QStringLiteral("intro"));
        QCOMPARE(state["progress"]["total"].get<int>(), total);
        QCOMPARE(host.fake.requests().size(), 0);
    }

    // Opening the lab ends a running demonstration; leaving it without launching one leaves
    // none; leaving it after a launch keeps the launched one.
    void theLabOwnsTheSlotOnlyUntilItLaunches()
    {
        OnboardingHttpOverride::set(&DioClient::instance());
        auto page = std::make_unique<OnboardingLabPage>(OnboardingLabPage::Params{
            std::make_unique<OnboardingLabController>(OnboardingLabController::Inputs{})});
        QVERIFY(!OnboardingHttpOverride::isActive());
        OnboardingHttpOverride::set(&DioClient::instance());
        page.reset();
        QVERIFY(!OnboardingHttpOverride::isActive());

        page = std::make_unique<OnboardingLabPage>(OnboardingLabPage::Params{
            std::make_unique<OnboardingLabController>(OnboardingLabController::Inputs{})});
        page->controller().jump();
        QVERIFY(OnboardingHttpOverride::isActive());
        DioClient* launched = OnboardingHttpOverride::client();
        QVERIFY(launched != &DioClient::instance());
        page.reset();
        QCOMPARE(OnboardingHttpOverride::client(), launched);
    }

    // A category answered during a demonstration is not written to the account's goal.
    void categoryReviewDuringADemonstrationSendsNothing()
    {
        LoopbackServiceHost host;
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true);
        bool completed = false;
        PendingCategoryReview review;
        review.goalId = QStringLiteral("g1");
        review.category = QStringLiteral("UNSURE");
        review.goalName = QStringLiteral("Grow");
        CategoryReviewPanel panel({review}, [&completed] { completed = true; });
        panel.answer(1);
        QTRY_VERIFY(completed);
        QVERIFY(!panel.errorText());
        QCOMPARE(host.fake.requests().size(), 0);
    }

    void gallery_data() { Gallery::addLookRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, zoom);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new OnboardingLabPage(
            {std::make_unique<OnboardingLabController>(OnboardingLabController::Inputs{})});
        page->controller().setNewFlow(false);
        page->controller().chooseStep(4);
        layout->addWidget(page);
        const QSize size(1100, 760);
        root.resize(size);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        finishAnimations(&root);
        QVERIFY(!Gallery::save(&root, QStringLiteral("onboarding_lab_") + Gallery::tag(dark, zoom),
                               size)
                     .isEmpty());
    }
};

KELD_TEST(TestOnboardingLabPage);
#include "tst_onboarding_lab_page.moc"
