#include "support/await_task.h"
#include "support/fixtures.h"
#include "support/test_registry.h"

#include "config/env_config.h"
#include "local-service/local_service_routes.h"
#include "pages/onboarding/module_picker_page.h"
#include "pages/onboarding/onboarding_plan_sheet_page.h"
#include "pages/onboarding/onboarding_research_page.h"
#include "pages/onboarding/onboarding_review_plan_page.h"
#include "pages/onboarding/onboarding_rules_plan_page.h"
#include "pages/onboarding/plan_steps_support.h"
#include "pages/onboarding/onboarding_vertical_qa_page.h"
#include "pages/onboarding/onboarding_walker_page.h"
#include "state/onboarding/onboarding_qa_controller.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/areas_picker_card.h"
#include "widgets/onboarding/onboarding_input_field.h"
#include "widgets/onboarding/onboarding_qa_card.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "widgets/onboarding/row_edit_affordance.h"
#include "widgets/onboarding/team_invites_card.h"
#include "repositories/ai_consent_repository.h"
#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/primary_button.h"
#include "widgets/onboarding/category_review_panel.h"
#include "widgets/onboarding/substeps/multi_select_card.h"
#include "widgets/onboarding/substeps/single_select_card.h"
#include "widgets/onboarding/substeps/text_edit_card.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include <qcorotask.h>

#include <memory>
#include <utility>

namespace {

PrimaryButton* walkSubmit(QWidget* root)
{
    auto* shell = root->findChild<QuestionCardShell*>();
    return shell ? shell->submitButton() : nullptr;
}

QuestionOptionPill* walkPill(QWidget* root, const QString& label)
{
    for (auto* pill : root->findChildren<QuestionOptionPill*>()) {
        if (pill->option().label() == label) {
            return pill;
        }
    }
    return nullptr;
}

} // namespace

namespace LocalWalkTest {

// The local-service table on loopback ports, with every host of the client pointed at it until
// the end of the scope.
struct LocalWalkTable {
    LocalServiceRoutes::Services services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
    bool listening = true;

    LocalWalkTable()
    {
        for (auto& [key, service] : services) {
            listening = service->listen() && listening;
        }
        EnvConfig::setHostOverridesForTesting({api().baseUrl(), services.at("auth")->baseUrl(),
                                               services.at("ai")->baseUrl(),
                                               services.at("sm")->baseUrl()});
        DioClient::resetForTesting();
    }
    ~LocalWalkTable()
    {
        EnvConfig::setHostOverridesForTesting({});
        DioClient::resetForTesting();
    }
    [[nodiscard]] FakeService& api() { return *services.at("api"); }
};

} // namespace LocalWalkTest

// The onboarding walk of the local-service table, from the first beat to the completion, walked
// on the real walker page: the introduction, a single pick, a multi-select from an inner config
// with a category review after it, a written answer, an unknown answer type skipped from the
// update banner, the research step, the plan steps the walker hands to their own pages, then
// the completion.
class TestLocalServiceWalker final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walksANewAccountToCompletion()
    {
        LocalServiceRoutes::Services services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
        for (auto& [key, service] : services) {
            QVERIFY(service->listen());
        }
        FakeService& api = *services.at("api");
        EnvConfig::setHostOverridesForTesting({api.baseUrl(), services.at("auth")->baseUrl(),
                                               services.at("ai")->baseUrl(),
                                               services.at("sm")->baseUrl()});
        DioClient::resetForTesting();

        QStringList routes;
        QList<std::optional<WalkerCompletion>> finished;
        OnboardingWalkerPage::Params params;
        params.go = [&routes](const QString& route) { routes.append(route); };
        params.finish = [&finished](const std::optional<WalkerCompletion>& completion) {
            finished.append(completion);
        };
        auto page = std::make_unique<OnboardingWalkerPage>(std::move(params));
        page->resize(1000, 900);
        page->show();

        QTRY_VERIFY(page->findChild<PrimaryButton*>(QStringLiteral("walker-intro-go")));
        QTest::mouseClick(page->findChild<PrimaryButton*>(QStringLiteral("walker-intro-go")),
                          Qt::LeftButton);

        QTRY_VERIFY(page->findChild<SingleSelectCard*>());
        QVERIFY(walkSubmit(page.get())->isEnabled());
        QTest::mouseClick(walkSubmit(page.get()), Qt::LeftButton);

        QTRY_VERIFY(page->findChild<MultiSelectCard*>());
        QTest::mouseClick(walkPill(page.get(), QStringLiteral("Inbox")), Qt::LeftButton);
        QTest::mouseClick(walkPill(page.get(), QStringLiteral("Publishing")), Qt::LeftButton);
        QTest::mouseClick(walkSubmit(page.get()), Qt::LeftButton);

        QTRY_VERIFY(page->findChild<CategoryReviewPanel*>());
        page->findChild<CategoryReviewPanel*>()->answer(0);

        QTRY_VERIFY(page->findChild<TextEditCard*>());
        auto* editor = page->findChild<TextEditCard*>()->findChild<QPlainTextEdit*>();
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("  I run a bakery in Lyon. "));
        QTRY_VERIFY(walkSubmit(page.get())->isEnabled());
        QTest::mouseClick(walkSubmit(page.get()), Qt::LeftButton);

        // The drafted first goal: its target as the service proposed it, saved as it stands.
        QTRY_VERIFY(page->findChild<PrimaryButton*>(QStringLiteral("goalProposalSave")));
        auto* target =
            page->findChild<ElegantTextField*>(QStringLiteral("goalProposalTargetValue"));
        QVERIFY(target);
        QCOMPARE(target->text(), QStringLiteral("168.0"));
        QTest::mouseClick(page->findChild<PrimaryButton*>(QStringLiteral("goalProposalSave")),
                          Qt::LeftButton);
        QTRY_COMPARE(
            api.count("POST", QStringLiteral("/onboarding/substep/first-goal/draft/commit")), 1);

        QTRY_VERIFY(page->findChild<PrimaryButton*>(QStringLiteral("walker-banner-skip")));
        QTest::mouseClick(page->findChild<PrimaryButton*>(QStringLiteral("walker-banner-skip")),
                          Qt::LeftButton);

        // Then the research step: the identity check, the pieces (one answers 202 first and is
        // polled), and Continue, which commits the pieces and both chapters.
        QTRY_COMPARE(routes, QStringList{QStringLiteral("/onboarding/research")});
        routes.clear();
        {
            PlanStepScheduler scheduler;
            QStringList researchRoutes;
            OnboardingResearchPage::Params research;
            research.navigate = [&researchRoutes](const QString& route, std::any) {
                researchRoutes.append(route);
            };
            research.scheduler = &scheduler;
            OnboardingResearchPage step(std::move(research));
            step.resize(1000, 900);
            step.show();
            QTRY_COMPARE(step.view(), OnboardingResearchPage::View::identityGate);
            QCOMPARE(
                api.count("POST", QStringLiteral("/onboarding/substep/research/offer/generate")),
                0);
            step.proceedAfterIdentity();
            QTRY_VERIFY(step.isGenerating(QStringLiteral("offer")));
            QTRY_VERIFY(step.section(QStringLiteral("story")) &&
                        step.section(QStringLiteral("story"))->status ==
                            ResearchSectionState::Status::ready);
            QVERIFY(step.isSkipped(QStringLiteral("story")));
            QVERIFY(scheduler.fireFirstOf(OnboardingResearchPage::kPollInterval));
            QTRY_VERIFY(step.section(QStringLiteral("offer"))->status ==
                        ResearchSectionState::Status::ready);
            QTRY_VERIFY(step.section(QStringLiteral("audience"))->status ==
                        ResearchSectionState::Status::ready);
            QVERIFY(step.visibleHook());
            step.onContinue();
            QTRY_COMPARE(researchRoutes, QStringList{QStringLiteral("/onboarding/walker")});
            QCOMPARE(
                api.requestsTo("POST", QStringLiteral("/onboarding/substep/research/story/commit"))
                    .last()
                    .body,
                QByteArray(R"({"editedOutputs":{"pickedCandidates":[]},"status":"SKIPPED"})"));
            QCOMPARE(
                api.count("POST", QStringLiteral("/onboarding/substep/footprint/locations/commit")),
                1);
        }
        {
            OnboardingWalkerPage::Params again;
            again.go = [&routes](const QString& route) { routes.append(route); };
            again.finish = [&finished](const std::optional<WalkerCompletion>& completion) {
                finished.append(completion);
            };
            page = std::make_unique<OnboardingWalkerPage>(std::move(again));
            page->resize(1000, 900);
            page->show();
        }

        // Then the goal steps and the plan steps, each a page of its own that the walker opens;
        // each step's commit (sent here as its page sends it) moves the walk on to the next.
        QTRY_COMPARE(routes, QStringList{QStringLiteral("/onboarding/goals")});
        const QList<std::pair<QString, QString>> steps{
            {QStringLiteral("/onboarding/substep/goal-proposal/pick/commit"),
             QStringLiteral("/onboarding/achievement-proposal")},
            {QStringLiteral("/onboarding/substep/achievement-proposal/pick/commit"),
             QStringLiteral("/onboarding/strategize")},
            {QStringLiteral("/onboarding/strategize/commit"),
             QStringLiteral("/onboarding/connection-plan")},
            {QStringLiteral("/onboarding/connection-plan/ack"),
             QStringLiteral("/onboarding/watch-plan")},
            {QStringLiteral("/onboarding/watch-plan/commit"),
             QStringLiteral("/onboarding/area-cards")},
            {QStringLiteral("/onboarding/cards/done"), QStringLiteral("/onboarding/tracking-plan")},
            {QStringLiteral("/onboarding/tracking-plan/commit"),
             QStringLiteral("/onboarding/decisions-plan")},
            {QStringLiteral("/onboarding/decisions-plan/commit"),
             QStringLiteral("/onboarding/plan-sheets")},
            {QStringLiteral("/onboarding/plan-sheets/win-back/approve"),
             QStringLiteral("/onboarding/rules-plan")},
            {QStringLiteral("/onboarding/rules-plan/commit"),
             QStringLiteral("/onboarding/review-plan")},
            {QStringLiteral("/onboarding/activate"), QStringLiteral("/onboarding/connect")},
            {QStringLiteral("/onboarding/substep/connect/connect/commit"),
             QStringLiteral("/onboarding/conditional-connect")},
            {QStringLiteral("/onboarding/substep/conditional-connect/pick/commit"),
             QStringLiteral("/onboarding/subjects")},
            {QStringLiteral("/onboarding/substep/subjects/pick/commit"),
             QStringLiteral("/onboarding/important-dates")},
            {QStringLiteral("/onboarding/substep/important-dates/confirm/commit"),
             QStringLiteral("/onboarding/brand-kit")},
            {QStringLiteral("/onboarding/brand-kit/ack"), QString()},
        };
        for (const auto& [commit, next] : steps) {
            const HttpResponse answer = QCoro::waitFor(DioClient::instance().request(
                HttpRequest::post(commit, nlohmann::ordered_json::object())));
            QCOMPARE(answer.statusCode(), 200);
            routes.clear();
            OnboardingWalkerPage::Params again;
            again.go = [&routes](const QString& route) { routes.append(route); };
            again.finish = [&finished](const std::optional<WalkerCompletion>& completion) {
                finished.append(completion);
            };
            page = std::make_unique<OnboardingWalkerPage>(std::move(again));
            page->resize(1000, 900);
            page->show();
            if (next.isEmpty()) {
                break;
            }
            QTRY_COMPARE(routes, QStringList{next});
            QVERIFY(finished.isEmpty());
        }

        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.first());
        QCOMPARE(finished.first()->mandatesCount, 6);
        QVERIFY(routes.isEmpty());
        QCOMPARE(api.count("POST", QStringLiteral("/onboarding/complete")), 1);
        const auto patches = api.requestsTo("PATCH", QStringLiteral("/goals/goal-reviews"));
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().body, QByteArray(R"({"category":"GROWTH"})"));
        QCOMPARE(api.requestsTo("POST", QStringLiteral("/onboarding/substep/areas/pick/commit"))
                     .first()
                     .body,
                 QByteArray(R"({"editedOutputs":{"picked":["Inbox","Publishing"]}})"));
        QCOMPARE(api.requestsTo("POST", QStringLiteral("/onboarding/substep/about/bio/commit"))
                     .first()
                     .body,
                 QByteArray(R"({"editedOutputs":{"text":"I run a bakery in Lyon."}})"));

        page.reset();
        EnvConfig::setHostOverridesForTesting({});
        DioClient::resetForTesting();
    }

    // The plan steps, reached from the walker after the decisions plan as a user reaches them:
    // the plan sheets (read while the service is still working them out, a row changed through
    // the row editor, both sheets approved), the rules plan locked in, and the review plan
    // switched on, whose source that could not be set up keeps the page until Continue. Each
    // hands back to the walker, which opens the next; after the review plan, the accounts.
    void thePlanStepsFollowTheDecisionsPlan()
    {
        LocalWalkTest::LocalWalkTable table;
        QVERIFY(table.listening);
        FakeService& api = table.api();
        const HttpResponse committed = QCoro::waitFor(DioClient::instance().request(
            HttpRequest::post(QStringLiteral("/onboarding/decisions-plan/commit"),
                              nlohmann::ordered_json::object())));
        QCOMPARE(committed.statusCode(), 200);

        QStringList routes;
        const auto go = [&routes](const QString& route) { routes.append(route); };
        const auto walkerOpens = [&](const QString& next) {
            routes.clear();
            OnboardingWalkerPage::Params params;
            params.go = go;
            params.finish = [](const std::optional<WalkerCompletion>&) {};
            OnboardingWalkerPage walker(std::move(params));
            walker.show();
            return QTest::qWaitFor([&] { return !routes.isEmpty(); }, 5000) &&
                   routes == QStringList{next};
        };
        const auto planPage = [&](auto* tag, const QString& path, PlanStepScheduler& scheduler) {
            using Page = std::remove_pointer_t<decltype(tag)>;
            typename Page::Params params;
            params.go = go;
            params.controller = planStepController<Page>(path, &scheduler);
            auto page = std::make_unique<Page>(std::move(params));
            page->resize(1100, 1000);
            page->show();
            return page;
        };

        QVERIFY(walkerOpens(QStringLiteral("/onboarding/plan-sheets")));
        {
            PlanStepScheduler scheduler;
            routes.clear();
            auto sheets = planPage(static_cast<OnboardingPlanSheetPage*>(nullptr),
                                   QStringLiteral("/onboarding/plan-sheets"), scheduler);
            QTRY_COMPARE(api.count("GET", QStringLiteral("/onboarding/plan-sheets")), 1);
            QTRY_COMPARE(scheduler.countOf(std::chrono::milliseconds(4000)), 1);
            QVERIFY(scheduler.fireNext());
            QTRY_COMPARE(sheets->view(), OnboardingPlanSheetPage::View::ready);
            QCOMPARE(sheets->sheets().size(), 2);

            QPointer<RowEditAffordance> editor = sheets->findChild<RowEditAffordance*>();
            QVERIFY(editor);
            editor->openPanel();
            editor->instructionField()->setText(QStringLiteral("wait 45 days"));
            editor->submit();
            QTRY_VERIFY(editor && editor->patchResult());
            QCOMPARE(api.count("POST", QStringLiteral("/onboarding/patch-row")), 1);

            for (int sheet = 0; sheet < 2; ++sheet) {
                if (sheet == 1) {
                    // The content plan asks how warm to be before it can be approved.
                    QuestionOptionPill* warm = nullptr;
                    const auto shownWarm = [&sheets]() -> QuestionOptionPill* {
                        for (auto* pill : sheets->findChildren<QuestionOptionPill*>()) {
                            if (pill->option().label() == QLatin1String("Warm") &&
                                planOnScreen(pill, sheets.get())) {
                                return pill;
                            }
                        }
                        return nullptr;
                    };
                    QTRY_VERIFY((warm = shownWarm()));
                    QTest::mouseClick(warm, Qt::LeftButton);
                    QTRY_COMPARE(sheets->sheets().at(1).sheet.questions.first().answer,
                                 QStringLiteral("Warm"));
                }
                PrimaryButton* approve = nullptr;
                QTRY_VERIFY((
                    approve = planShownButton(sheets.get(), QStringLiteral("plan-sheet-approve"))));
                QTest::mouseClick(approve, Qt::LeftButton);
                QTRY_VERIFY(sheets->sheets().at(sheet).sheet.approved);
            }
            QTRY_COMPARE(scheduler.countOf(std::chrono::milliseconds(600)), 1);
            QVERIFY(scheduler.fireFirstOf(std::chrono::milliseconds(600)));
            QCOMPARE(routes, QStringList{QStringLiteral("/onboarding/walker")});
        }

        QVERIFY(walkerOpens(QStringLiteral("/onboarding/rules-plan")));
        {
            PlanStepScheduler scheduler;
            routes.clear();
            auto rules = planPage(static_cast<OnboardingRulesPlanPage*>(nullptr),
                                  QStringLiteral("/onboarding/rules-plan"), scheduler);
            QTRY_COMPARE(rules->view(), OnboardingRulesPlanPage::View::ready);
            PrimaryButton* commit = nullptr;
            QTRY_VERIFY((commit = planShownButton(rules.get(), QStringLiteral("rules-commit"))));
            QTest::mouseClick(commit, Qt::LeftButton);
            QTRY_VERIFY(rules->isCommitted());
            QVERIFY(scheduler.fireFirstOf(std::chrono::milliseconds(600)));
            QCOMPARE(routes, QStringList{QStringLiteral("/onboarding/walker")});
        }

        QVERIFY(walkerOpens(QStringLiteral("/onboarding/review-plan")));
        {
            PlanStepScheduler scheduler;
            routes.clear();
            auto review = planPage(static_cast<OnboardingReviewPlanPage*>(nullptr),
                                   QStringLiteral("/onboarding/review-plan"), scheduler);
            QTRY_COMPARE(review->view(), OnboardingReviewPlanPage::View::plan);
            PrimaryButton* start = nullptr;
            QTRY_VERIFY((start = planShownButton(review.get(), QStringLiteral("review-start"))));
            QTest::mouseClick(start, Qt::LeftButton);
            QTRY_COMPARE(review->view(), OnboardingReviewPlanPage::View::done);
            QCOMPARE(review->failedSources().size(), 1);
            QVERIFY(routes.isEmpty());
            PrimaryButton* proceed = nullptr;
            QTRY_VERIFY(
                (proceed = planShownButton(review.get(), QStringLiteral("review-continue"))));
            QTest::mouseClick(proceed, Qt::LeftButton);
            QTRY_COMPARE(routes, QStringList{QStringLiteral("/onboarding/walker")});
        }

        QVERIFY(walkerOpens(QStringLiteral("/onboarding/connect")));
    }

    // The module picker, opened by its route, commits; the walker then opens the invitations,
    // whose Skip leaves no beat: the completion follows.
    void modulePickerAndInvitesLeadToTheCompletion()
    {
        LocalWalkTest::LocalWalkTable table;
        QVERIFY(table.listening);
        FakeService& api = table.api();

        QStringList routes;
        const auto go = [&routes](const QString& route) { routes.append(route); };
        {
            ModulePickerPage::Params params;
            params.go = go;
            params.client = &DioClient::instance();
            ModulePickerPage picker(std::move(params));
            picker.show();
            QTRY_COMPARE(picker.card()->view(), AreasPickerCard::View::list);
            picker.card()->submit();
            QTRY_COMPARE(routes, QStringList{QStringLiteral("/onboarding/walker")});
        }
        QList<std::optional<WalkerCompletion>> finished;
        const auto walker = [&] {
            OnboardingWalkerPage::Params params;
            params.go = go;
            params.finish = [&finished](const std::optional<WalkerCompletion>& completion) {
                finished.append(completion);
            };
            auto page = std::make_unique<OnboardingWalkerPage>(std::move(params));
            page->show();
            return page;
        };
        {
            auto page = walker();
            QTRY_COMPARE(routes.size(), 2);
            QCOMPARE(routes.last(), QStringLiteral("/onboarding/team-invites"));
        }
        {
            TeamInvitesPage invites({go, nullptr, nullptr});
            invites.show();
            invites.findChild<TeamInvitesCard*>()->skip();
            QTRY_COMPARE(routes.size(), 3);
            QCOMPARE(routes.last(), QStringLiteral("/onboarding/walker"));
            QCOMPARE(
                api.requestsTo("POST", QStringLiteral("/onboarding/team-invites")).first().body,
                QByteArray(R"({"invites":[]})"));
        }
        {
            auto page = walker();
            QTRY_COMPARE(finished.size(), 1);
        }
    }

    // The consent gate's Agree: the table's answer reads as a granted consent.
    void consentGrantIsAccepted()
    {
        LocalWalkTest::LocalWalkTable table;
        QVERIFY(table.listening);
        QCOMPARE(TestAwait::awaitTask(AiConsentRepository().grant()).granted(), true);
        QCOMPARE(table.api().count("PUT", QStringLiteral("/user/ai-consent")), 1);
    }

    // The interview's five turns of the table: a single pick, several picks, a LinkedIn
    // connection that the connections list confirms, a written answer, then the done turn.
    void interviewRunsToItsDoneTurn()
    {
        LocalWalkTest::LocalWalkTable table;
        QVERIFY(table.listening);
        FakeService& api = table.api();

        OnboardingVerticalQAPage::Params params;
        params.openExternal = [](const QUrl&) { return true; };
        OnboardingVerticalQAPage page(std::move(params));
        page.show();
        OnboardingQAController* qa = page.card()->controller();
        const auto turnIs = [qa](int serial) {
            return qa->turnSerial() == serial && !qa->isLoading();
        };
        QTRY_VERIFY(turnIs(1));
        qa->tapOption(QStringLiteral("City hall"));
        qa->continueWithChips();
        QTRY_VERIFY(turnIs(2));
        qa->tapOption(QStringLiteral("Housing"));
        qa->tapOption(QStringLiteral("Budget"));
        qa->continueWithChips();
        QTRY_VERIFY(turnIs(3));
        qa->launchConnect();
        QVERIFY(qa->isLaunched());
        qa->confirmConnected();
        QTRY_VERIFY(turnIs(4));
        auto* field = page.card()->findChild<OnboardingInputField*>();
        QVERIFY(field);
        qa->submitText(QStringLiteral("Office of the councillor"));
        QTRY_VERIFY(page.isDone());
        QCOMPARE(api.count("POST", QStringLiteral("/onboarding/qa/answer")), 4);
        QCOMPARE(qa->turn()->extractedRows().size(), 5);
    }
};

KELD_TEST(TestLocalServiceWalker);
#include "tst_local_service_walker.moc"
