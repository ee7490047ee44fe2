#include "research_test_support.h"
#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"

#include "support/test_clock.h"
#include "support/replies_read.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_research_page.h"
#include "services/net/dio_client.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/research_identity_cards.h"
#include "widgets/onboarding/research_step_widgets.h"

#include <QLabel>
#include <QTest>
#include <QVariantMap>

#include <nlohmann/json.hpp>

namespace ResearchPageTest {

using ResearchTest::Stage;
using Json = nlohmann::ordered_json;

PrimaryButton* shownButton(QWidget* root, const QString& name)
{
    for (PrimaryButton* button : root->findChildren<PrimaryButton*>(name)) {
        if (planOnScreen(button, root)) {
            return button;
        }
    }
    return nullptr;
}

Json bodyOf(const FakeService::RecordedRequest& request)
{
    return Json::parse(request.body.toStdString());
}

// The piece's status, or -1 while it has no section yet.
int statusOf(const OnboardingResearchPage& page, const QString& id)
{
    const std::optional<ResearchSectionState> section = page.section(id);
    return section ? int(section->status) : -1;
}

int is(ResearchSectionState::Status status)
{
    return int(status);
}

const QByteArray kBothChapters =
    "{'operatesCandidates':{'locations':[{'name':'Lyon'}]},'competitorProposals':["
    "{'id':'c1','name':'Acme'},{'id':'c2','name':'Bolt'}]}";

} // namespace ResearchPageTest

using ResearchPageTest::bodyOf;
using ResearchPageTest::shownButton;
using ResearchTest::Stage;

class TestOnboardingResearchPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A reading that fails (a proposal whose "name" is a number, a state that is no object)
    // shows the opening error; Retry opens again.
    void openingFailures_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::newRow("proposal name is a number")
            << ResearchTest::researchState("{'competitorProposals':[{'id':'c1','name':5}]}");
        QTest::newRow("state is a list") << QByteArray("[1]");
    }

    void openingFailures()
    {
        QFETCH(QByteArray, state);
        Stage stage;
        stage.host.fake.on("GET", "/onboarding/state", planJson(state));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingResearchPage::View::initError);
        stage.host.fake.on("GET", "/onboarding/state", planJson(ResearchTest::researchState()));
        QTRY_VERIFY(
            planShows(stage.page.get(), QStringLiteral("We couldn't load your research yet.")));
        QCOMPARE(stage.generates(QStringLiteral("offer")), 0);
        QTest::mouseClick(shownButton(stage.page.get(), QStringLiteral("research-init-retry")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.page->view(), OnboardingResearchPage::View::content);
        QTRY_COMPARE(stage.generates(QStringLiteral("offer")), 1);
    }

    // No pieces, or a walker on another step with steps left: back to the walker, nothing sent.
    void leavesForTheWalker_data()
    {
        QTest::addColumn<QByteArray>("pieces");
        QTest::addColumn<QByteArray>("state");
        QTest::newRow("no pieces")
            << QByteArray("{'substeps':[]}") << ResearchTest::researchState();
        QTest::newRow("walker elsewhere")
            << ResearchTest::kTwoPieces
            << QByteArray("{'currentSubstep':{'moduleId':'goals','substepId':'pick','kind':'meta'},"
                          "'progress':{'completed':3,'total':9}}");
    }

    void leavesForTheWalker()
    {
        QFETCH(QByteArray, pieces);
        QFETCH(QByteArray, state);
        Stage stage("{}", "{}", pieces);
        stage.host.fake.on("GET", "/onboarding/state", planJson(state));
        stage.open();
        QTRY_COMPARE(stage.routeNames(), QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.page->view(), OnboardingResearchPage::View::loading);
        QCOMPARE(stage.generates(QStringLiteral("offer")), 0);
    }

    // With a hint nothing is generated until "Yes, that's me"; then every open piece is.
    void identityGateHoldsEveryGenerate()
    {
        Stage stage;
        stage.host.fake.on("GET", "/onboarding/identity-hint",
                           planJson("{'data':{'name':'Dana','handles':[{'platform':'x','handle':"
                                    "'@dana'}],'website':'https://dana.test/'}}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingResearchPage::View::identityGate);
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Before I look you up")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("dana.test")));
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QCOMPARE(stage.generates(QStringLiteral("offer")), 0);
        QCOMPARE(stage.generates(QStringLiteral("audience")), 0);
        QTest::mouseClick(shownButton(stage.page.get(), QStringLiteral("identity-confirm")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.page->view(), OnboardingResearchPage::View::content);
        QTRY_COMPARE(stage.generates(QStringLiteral("offer")), 1);
        QTRY_COMPARE(stage.generates(QStringLiteral("audience")), 1);
    }

    // "Look me up" pressed twice while the first is out sends the context once, then confirms.
    void lookMeUpTwiceSendsOnePatch()
    {
        Stage stage;
        stage.host.fake.on("PATCH", "/onboarding/research-context/identity",
                           planJson("{}").withDelay(std::chrono::milliseconds(300)));
        bool confirmed = false;
        IdentityHint hint;
        hint.name = QStringLiteral("Dana");
        IdentityVerifyCard::Params params;
        const auto api = std::make_shared<const OnboardingWalkerApi>(DioClient::instance());
        params.fetchHint = [api] { return api->getIdentityHint(); };
        params.sendContext = [api](nlohmann::ordered_json context) {
            return api->sendResearchContextIdentity(std::move(context));
        };
        params.hint = hint;
        params.onConfirmed = [&confirmed] { confirmed = true; };
        params.title = QStringLiteral("Before I look you up");
        IdentityVerifyCard card(std::move(params));
        card.show();
        card.setAddingContext(true);
        card.submitContext();
        QCOMPARE(card.isSubmitting(), false);
        card.context()->setText(QStringLiteral("  Dana, baker in Lyon  "));
        card.submitContext();
        card.submitContext();
        QVERIFY(card.isSubmitting());
        QTRY_VERIFY(confirmed);
        QCOMPARE(stage.host.fake.count("PATCH", "/onboarding/research-context/identity"), 1);
        QCOMPARE(stage.host.fake.requestsTo("PATCH", "/onboarding/research-context/identity")
                     .first()
                     .body,
                 QByteArray(R"({"context":"Dana, baker in Lyon"})"));
    }

    // A context the service refused is reported in the card; nothing is confirmed.
    void refusedContextIsReported()
    {
        Stage stage;
        stage.host.fake.on("PATCH", "/onboarding/research-context/identity",
                           planJson("{'message':'nope'}", 500));
        bool confirmed = false;
        IdentityHint hint;
        hint.name = QStringLiteral("Dana");
        IdentityVerifyCard::Params params;
        const auto api = std::make_shared<const OnboardingWalkerApi>(DioClient::instance());
        params.fetchHint = [api] { return api->getIdentityHint(); };
        params.sendContext = [api](nlohmann::ordered_json context) {
            return api->sendResearchContextIdentity(std::move(context));
        };
        params.hint = hint;
        params.onConfirmed = [&confirmed] { confirmed = true; };
        IdentityVerifyCard card(std::move(params));
        card.show();
        card.setAddingContext(true);
        card.context()->setText(QStringLiteral("Dana, baker"));
        card.submitContext();
        QTRY_VERIFY(card.sendFailed());
        QVERIFY(!confirmed);
        QVERIFY(!card.isSubmitting());
        QTRY_VERIFY(planShows(&card, QString::fromUtf8(IdentityVerifyCard::kSendFailed)));
    }

    void hintRows()
    {
        IdentityHint hint;
        hint.handles = {{QStringLiteral("Instagram"), QStringLiteral("@dana")},
                        {QStringLiteral("x"), QStringLiteral("dana")}};
        hint.website = QStringLiteral("https://dana.test/");
        const QList<std::pair<QString, QString>> expected{
            {QStringLiteral("Instagram"), QStringLiteral("@dana")},
            {QStringLiteral("x"), QStringLiteral("@dana")},
            {QStringLiteral("Website"), QStringLiteral("dana.test")}};
        QCOMPARE(IdentityVerifyCard::hintRows(hint), expected);
    }

    // A piece answering 202 for ever: one generate per 4 s tick, none while a pass is out, and
    // the timeout line at the first tick after 300 s from the first 202.
    void generatingForEverTimesOut()
    {
        TestClock clock;
        Stage stage("{}", "{}", "{'substeps':[{'id':'offer','title':'What you offer'}]}");
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           QList<FakeService::Reply>{
                               ResearchTest::generating(),
                               ResearchTest::generating().withDelay(std::chrono::milliseconds(300)),
                               ResearchTest::generating()});
        stage.open();
        QTRY_VERIFY(stage.page->isGenerating(QStringLiteral("offer")));
        QCOMPARE(stage.scheduler.countOf(OnboardingResearchPage::kPollInterval), 1);
        clock.advance(4000);
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kPollInterval));
        QTRY_COMPARE(stage.generates(QStringLiteral("offer")), 2);
        // The slow answer is still out: the next tick sends nothing.
        QVERIFY(stage.page->isPollPassOut());
        clock.advance(4000);
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kPollInterval));
        QCOMPARE(stage.generates(QStringLiteral("offer")), 2);
        // A request of that tick would have gone out before the slow answer came back.
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QCOMPARE(stage.generates(QStringLiteral("offer")), 2);
        QTRY_VERIFY(!stage.page->isPollPassOut());
        clock.advance(4000);
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kPollInterval));
        QTRY_COMPARE(stage.generates(QStringLiteral("offer")), 3);
        QTRY_VERIFY(!stage.page->isPollPassOut());
        // 300 s after the first 202 exactly: still polled.
        clock.set(TestClock::kDefaultStartMicros + OnboardingResearchPage::kGenerationLimitMicros);
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kPollInterval));
        QTRY_COMPARE(stage.generates(QStringLiteral("offer")), 4);
        QTRY_VERIFY(!stage.page->isPollPassOut());
        clock.advance(4000);
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kPollInterval));
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::error));
        QCOMPARE(stage.generates(QStringLiteral("offer")), 4);
        QCOMPARE(*stage.page->section(QStringLiteral("offer"))->message,
                 QString::fromUtf8(OnboardingResearchPage::kTooLong));
        QVERIFY(!stage.page->isPolling());
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingResearchPage::kTooLong)));
    }

    // Try again waits 0.5 s, then 1 s, each time with "force": true; a third press does nothing.
    void retriesTwiceWithGrowingDelays()
    {
        Stage stage("{}", "{}", "{'substeps':[{'id':'offer','title':'What you offer'}]}");
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           planJson("{'status':'failed','message':'No luck'}"));
        stage.open();
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::error));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("No luck")));
        stage.page->retryPiece(QStringLiteral("offer"));
        stage.page->retryPiece(QStringLiteral("offer"));
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{500});
        QVERIFY(!stage.page->retryOffered(QStringLiteral("offer")));
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.generates(QStringLiteral("offer")), 2);
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::error));
        stage.page->retryPiece(QStringLiteral("offer"));
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{1000});
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.generates(QStringLiteral("offer")), 3);
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::error));
        stage.page->retryPiece(QStringLiteral("offer"));
        QVERIFY(stage.scheduler.delays().isEmpty());
        QVERIFY(!stage.page->retryOffered(QStringLiteral("offer")));
        const auto sent = stage.host.fake.requestsTo(
            "POST", QStringLiteral("/onboarding/substep/research/offer/generate"));
        QCOMPARE(sent.at(0).body, QByteArray(R"({"async":true})"));
        QCOMPARE(sent.at(1).body, QByteArray(R"({"async":true,"force":true})"));
        QCOMPARE(sent.at(2).body, QByteArray(R"({"async":true,"force":true})"));
    }

    void describesThrownFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("500") << 500 << QStringLiteral("The server answered with an error (500).");
        QTest::newRow("not an object") << 200 << QStringLiteral("Something went wrong on the way.");
    }

    void describesThrownFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        Stage stage("{}", "{}", "{'substeps':[{'id':'offer','title':'What you offer'}]}");
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           planJson("[1]", status));
        stage.open();
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::error));
        QCOMPARE(*stage.page->section(QStringLiteral("offer"))->message, line);
    }

    // A completed piece is a locked row and never generated; a tap reopens it from its stored
    // content as "- " lines. Skip, unskip, then Continue commits it as an open piece.
    void lockedPiecesReopenAndSkipUnskip()
    {
        Stage stage("{}",
                    "{'offer':{'status':'COMPLETED','content':'• Bread\\n* Cakes\\n  - Pies'}}");
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                           ResearchTest::ready("[{'id':'a','label':'Locals'}]"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingResearchPage::View::content);
        QVERIFY(stage.page->isLocked(QStringLiteral("offer")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Done")));
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("audience")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QCOMPARE(stage.generates(QStringLiteral("offer")), 0);
        auto* row = stage.page->findChild<QWidget*>(QStringLiteral("research-locked-offer"));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_VERIFY(!stage.page->isLocked(QStringLiteral("offer")));
        QCOMPARE(stage.page->controllerOf(QStringLiteral("offer"))->text(),
                 QStringLiteral("- Bread\n- Cakes\n- Pies"));
        QCOMPARE(stage.page->section(QStringLiteral("offer"))->pieceState(),
                 ResearchPieceState::good);
        QCOMPARE(stage.generates(QStringLiteral("offer")), 0);

        stage.page->skipPiece(QStringLiteral("audience"));
        QTRY_COMPARE(stage.host.fake.count(
                         "POST", QStringLiteral("/onboarding/substep/research/audience/commit")),
                     1);
        QCOMPARE(bodyOf(stage.commits().first()).dump(),
                 R"({"editedOutputs":{"pickedCandidates":[]},"status":"SKIPPED"})");
        stage.page->unskipPiece(QStringLiteral("audience"));
        QVERIFY(!stage.page->isSkipped(QStringLiteral("audience")));
        stage.host.fake.clearRequests();
        stage.page->onContinue();
        QTRY_COMPARE(stage.routeNames(), QStringList{QStringLiteral("/onboarding/walker")});
        const auto commits = stage.commits();
        QCOMPARE(commits.size(), 2);
        QCOMPARE(commits.at(0).path, QStringLiteral("/onboarding/substep/research/offer/commit"));
        QCOMPARE(bodyOf(commits.at(0)).dump(),
                 R"({"editedOutputs":{"pickedCandidates":["Bread","Cakes","Pies"]}})");
        QCOMPARE(bodyOf(commits.at(1)).dump(),
                 R"({"editedOutputs":{"pickedCandidates":["Locals"]}})");
    }

    // A skip commit still out when Continue is pressed lands before the pieces are committed.
    void continueWaitsForASkipCommit()
    {
        Stage stage;
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           ResearchTest::ready("[{'label':'Bread'}]"));
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                           ResearchTest::ready("[]"));
        stage.open();
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("audience")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        int answered = 0;
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/commit",
                           [&answered](const FakeService::RecordedRequest&) {
                               ++answered;
                               return planJson("{}").withDelay(std::chrono::milliseconds(300));
                           });
        // What else was still on its way when the next commit arrived.
        int othersUnderWay = -1;
        QObject::connect(&stage.host.fake, &FakeService::requestReceived, &stage.host.fake,
                         [&stage, &othersUnderWay](const FakeService::RecordedRequest& request) {
                             if (othersUnderWay < 0 &&
                                 request.path.endsWith(QLatin1String("/commit")) &&
                                 !request.path.contains(QLatin1String("/audience/"))) {
                                 // Less its own reply, which is being made.
                                 othersUnderWay = stage.host.fake.repliesUnderWay() - 1;
                             }
                         });
        stage.page->skipPiece(QStringLiteral("audience"));
        QTRY_COMPARE(answered, 1);
        stage.page->onContinue();
        QVERIFY(stage.page->isSaving());
        // The skip's answer is still on its way: nothing else is sent meanwhile (the next commit
        // arrives once no other reply is under way).
        QCOMPARE(stage.commits().size(), 1);
        QTRY_COMPARE(stage.routeNames(), QStringList{QStringLiteral("/onboarding/walker")});
        const auto commits = stage.commits();
        QCOMPARE(commits.size(), 3);
        QCOMPARE(othersUnderWay, 0);
        QCOMPARE(commits.at(0).path,
                 QStringLiteral("/onboarding/substep/research/audience/commit"));
        QCOMPARE(commits.at(1).path, QStringLiteral("/onboarding/substep/research/offer/commit"));
        QCOMPARE(bodyOf(commits.at(2)).dump(),
                 R"({"editedOutputs":{"pickedCandidates":[]},"status":"SKIPPED"})");
    }

    // Two pieces and both chapters: "Saving 0 of 4…" up to "4 of 4", the pieces, then
    // "footprint"/"locations", then "competitors"/"confirm"; the free text only with the first
    // piece. An identity warning stops the first Continue only.
    void continueCommitsInOrder()
    {
        Stage stage(ResearchPageTest::kBothChapters);
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           ResearchTest::ready("[{'label':'Bread'}]"));
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                           ResearchTest::ready("[]"));
        for (const char* path : {"/onboarding/substep/research/offer/commit",
                                 "/onboarding/substep/research/audience/commit",
                                 "/onboarding/substep/footprint/locations/commit"}) {
            stage.host.fake.on("POST", QString::fromLatin1(path),
                               planJson("{}").withDelay(std::chrono::milliseconds(80)));
        }
        stage.host.fake.on(
            "POST", "/onboarding/substep/competitors/confirm/commit",
            planJson("{'outcomes':[{'name':'Acme','status':'tracked','identityWarning':"
                     "'Two shops share this name'},'x']}")
                .withDelay(std::chrono::milliseconds(80)));
        stage.open();
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("audience")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        stage.page->freeText()->setText(QStringLiteral("  We deliver on Sundays "));
        stage.page->toggleCompetitor(QStringLiteral("c1"));
        stage.page->toggleCompetitor(QStringLiteral("c1"));
        QCOMPARE(stage.page->selectedCompetitorIds(),
                 (QStringList{QStringLiteral("c2"), QStringLiteral("c1")}));

        QStringList labels;
        connect(&stage.host.fake, &FakeService::requestReceived, this,
                [&labels, &stage] { labels.append(stage.page->continueLabel()); });
        stage.page->onContinue();
        QCOMPARE(stage.page->continueLabel(), QStringLiteral("Saving 0 of 4…"));
        QTRY_VERIFY(!stage.page->isSaving());
        QCOMPARE(labels,
                 (QStringList{QStringLiteral("Saving 0 of 4…"), QStringLiteral("Saving 1 of 4…"),
                              QStringLiteral("Saving 2 of 4…"), QStringLiteral("Saving 3 of 4…")}));
        QVERIFY(stage.routes.isEmpty());
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("I'm watching Acme.")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Two shops share this name")));
        const auto first = stage.commits();
        QCOMPARE(first.size(), 4);
        QCOMPARE(first.at(0).path, QStringLiteral("/onboarding/substep/research/offer/commit"));
        QCOMPARE(
            bodyOf(first.at(0)).dump(),
            R"({"editedOutputs":{"pickedCandidates":["Bread"],"freeText":"We deliver on Sundays"}})");
        QCOMPARE(first.at(1).path, QStringLiteral("/onboarding/substep/research/audience/commit"));
        QCOMPARE(bodyOf(first.at(1)).dump(), R"({"editedOutputs":{"pickedCandidates":[]}})");
        QCOMPARE(first.at(2).path,
                 QStringLiteral("/onboarding/substep/footprint/locations/commit"));
        QCOMPARE(bodyOf(first.at(2)).dump(),
                 R"({"editedOutputs":{"locations":[{"name":"Lyon"}]}})");
        QCOMPARE(first.at(3).path,
                 QStringLiteral("/onboarding/substep/competitors/confirm/commit"));
        QCOMPARE(bodyOf(first.at(3)).dump(),
                 R"({"editedOutputs":{"confirmed":["c2","c1"],"deselected":[]}})");

        // The second Continue goes through, committing everything again.
        QString lastLabel;
        stage.page->onContinue();
        QTRY_COMPARE(stage.routeNames(), QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.page->continueLabel(), QStringLiteral("Saving 4 of 4…"));
        QCOMPARE(stage.commits().size(), 8);
    }

    // Continue does nothing while a piece is generating, in single-location mode before the
    // confirmation, or while every row is blank.
    void continueWaitsForWhatIsMissing()
    {
        Stage stage("{'operatesCandidates':{'singleLocationLikely':true}}");
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           ResearchTest::generating());
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                           ResearchTest::ready("[]"));
        stage.open();
        QTRY_VERIFY(stage.page->isGenerating(QStringLiteral("offer")));
        stage.page->onContinue();
        QVERIFY(!stage.page->isSaving());
        stage.page->skipPiece(QStringLiteral("offer"));
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           ResearchTest::ready("[]"));
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kPollInterval));
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QVERIFY(stage.page->singleLocationMode());
        stage.page->onContinue();
        QVERIFY(!stage.page->isSaving());
        stage.page->expandOperatesToList();
        stage.page->onContinue();
        QVERIFY(!stage.page->isSaving());
        stage.page->locationRows().front()->controller()->setText(QStringLiteral("Lyon"));
        stage.page->onContinue();
        QVERIFY(stage.page->isSaving());
        QTRY_COMPARE(stage.routeNames(), QStringList{QStringLiteral("/onboarding/walker")});
    }

    // Rows stop at one and at the most allowed; a second head office moves the mark and a
    // second tap clears it. Without proposals the competitors chapter commits "skipped".
    void chapterHandlersAndTheirCommits()
    {
        Stage stage("{'operatesCandidates':{'maxLocations':2,'locations':[{'name':'Lyon'}]},"
                    "'competitorProposals':[]}",
                    "{'offer':{'status':'SKIPPED'},'audience':{'status':'COMPLETED'}}");
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingResearchPage::View::content);
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Skipped")));
        stage.page->removeOperatesRow(0);
        QCOMPARE(stage.page->locationRows().size(), size_t(1));
        stage.page->addOperatesRow();
        stage.page->addOperatesRow();
        QCOMPARE(stage.page->locationRows().size(), size_t(2));
        stage.page->locationRows().at(1)->controller()->setText(QStringLiteral(" Paris "));
        stage.page->toggleOperatesHq(0);
        stage.page->toggleOperatesHq(1);
        QVERIFY(!stage.page->locationRows().at(0)->isHq());
        QVERIFY(stage.page->locationRows().at(1)->isHq());
        stage.page->toggleOperatesHq(1);
        QVERIFY(!stage.page->locationRows().at(1)->isHq());
        stage.page->toggleOperatesHq(1);
        stage.page->freeText()->setText(QStringLiteral("Not sent: no open piece"));
        stage.page->onContinue();
        QTRY_COMPARE(stage.routeNames(), QStringList{QStringLiteral("/onboarding/walker")});
        const auto commits = stage.commits();
        QCOMPARE(commits.size(), 2);
        QCOMPARE(
            bodyOf(commits.at(0)).dump(),
            R"({"editedOutputs":{"locations":[{"name":"Lyon"},{"name":"Paris","isHq":true}]}})");
        QCOMPARE(bodyOf(commits.at(1)).dump(), R"({"editedOutputs":{"skipped":true}})");
        QVERIFY(stage.page->operatesApproved());
        QVERIFY(stage.page->competitorsApproved());
    }

    // Confirming the one location commits "skipped"; a failed commit holds the chapter open with
    // its error, and reopening clears the confirmation.
    void singleLocationCommitAndFailure()
    {
        Stage stage("{'operatesCandidates':{'singleLocationLikely':true}}", "{}",
                    "{'substeps':[{'id':'offer','title':'What you offer'}]}");
        stage.host.fake.on("POST", "/onboarding/substep/footprint/locations/commit",
                           QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
        stage.open();
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        stage.page->confirmOperatesSingleLocation();
        QVERIFY(stage.page->operatesApproved());
        stage.page->onContinue();
        QTRY_VERIFY(!stage.page->isSaving());
        QVERIFY(!stage.page->operatesApproved());
        QTRY_VERIFY(planShows(stage.page.get(),
                              QString::fromUtf8(ResearchOperatesChapter::kSingleSaveFailed)));
        QVERIFY(stage.routes.isEmpty());
        stage.page->onContinue();
        QTRY_COMPARE(stage.routeNames(), QStringList{QStringLiteral("/onboarding/walker")});
        const auto sent = stage.host.fake.requestsTo(
            "POST", QStringLiteral("/onboarding/substep/footprint/locations/commit"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(bodyOf(sent.at(1)).dump(), R"({"editedOutputs":{"skipped":true}})");
        stage.page->reopenOperatesChapter();
        QVERIFY(!stage.page->operatesApproved());
    }

    // A failed piece commit stops Continue with an inline error, and nothing after it is sent.
    void failedPieceCommitIsReported()
    {
        Stage stage(ResearchPageTest::kBothChapters);
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           ResearchTest::ready("[{'label':'Bread'}]"));
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                           ResearchTest::ready("[]"));
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/commit",
                           planJson("{'message':'nope'}", 500));
        stage.open();
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("audience")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        stage.page->onContinue();
        QTRY_VERIFY(!stage.page->isSaving());
        QCOMPARE(stage.page->continueLabel(), QStringLiteral("Continue"));
        QVERIFY(stage.page->loadError());
        QCOMPARE(stage.page->view(), OnboardingResearchPage::View::content);
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingResearchPage::kCommitFailed)));
        QCOMPARE(stage.commits().size(), 2);
        QVERIFY(stage.routes.isEmpty());
    }

    // Eight qualifying hooks show six, one at a time for 3.2 s with 0.32 s between; hooks below
    // 0.6, empty ones and repeated texts never show; later results add none.
    void hookToastsCapAtSix()
    {
        Stage stage("{}", "{}",
                    "{'substeps':[{'id':'offer','title':'What you offer'},"
                    "{'id':'audience','title':'Who you serve'}]}");
        QByteArray hooks = "[{'text':'','confidence':1},{'text':'Low','confidence':0.59},"
                           "{'text':'Hook 1','confidence':0.9},{'text':'Hook 1','confidence':0.9}";
        for (int i = 2; i <= 8; ++i) {
            hooks += ",{'text':'Hook " + QByteArray::number(i) + "','confidence':60}";
        }
        hooks += "]";
        stage.host.fake.on(
            "POST", "/onboarding/substep/research/offer/generate",
            ResearchTest::ready("[{'label':'Bread'}]", ",'pamperingHooks':" + hooks));
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                           ResearchTest::generating());
        stage.open();
        QTRY_VERIFY(stage.page->visibleHook());
        // The audience answers "still generating" over its own request; its poll tick is set once
        // that answer is in.
        QTRY_VERIFY(stage.page->isGenerating(QStringLiteral("audience")));
        QCOMPARE(*stage.page->visibleHook(), QStringLiteral("Hook 1"));
        QCOMPARE(stage.page->hooksShown() + stage.page->queuedHooks(), 6);
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("And btw, Hook 1")));
        QStringList shown{QStringLiteral("Hook 1")};
        while (stage.scheduler.fireFirstOf(OnboardingResearchPage::kHookShown)) {
            QVERIFY(!stage.page->visibleHook());
            QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kHookFade));
            if (stage.page->visibleHook()) {
                shown.append(*stage.page->visibleHook());
            }
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("Hook 1"), QStringLiteral("Hook 2"),
                                     QStringLiteral("Hook 3"), QStringLiteral("Hook 4"),
                                     QStringLiteral("Hook 5"), QStringLiteral("Hook 6")}));
        QCOMPARE(stage.page->hooksShown(), 6);
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                           ResearchTest::ready("[]", ",'pamperingHooks':[{'text':'Late',"
                                                     "'confidence':1}]"));
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kPollInterval));
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("audience")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QVERIFY(!stage.page->visibleHook());
        QCOMPARE(stage.page->queuedHooks(), 0);
    }

    // Two pieces auto-skipped before the 900 ms gathering ends share one prompt; "Tell me"
    // opens the interview for the first. Research ids go into paths encoded.
    void autoSkippedPiecesShareOnePrompt()
    {
        Stage stage("{}", "{}",
                    "{'substeps':[{'id':'a/b c','title':'Your story'},{'id':'audience','title':"
                    "'Who you serve'}]}");
        stage.host.fake.on("POST", "/onboarding/substep/research/a%2Fb%20c/generate",
                           ResearchTest::ready("[]", ",'autoSkipped':true"));
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                           ResearchTest::ready("[]", ",'autoSkipped':true")
                               .withDelay(std::chrono::milliseconds(500)));
        stage.open();
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("audience")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QCOMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("a/b c")),
                 ResearchPageTest::is(ResearchSectionState::Status::ready));
        QVERIFY(stage.page->isSkipped(QStringLiteral("a/b c")));
        QCOMPARE(stage.scheduler.countOf(OnboardingResearchPage::kAutoSkipGather), 1);
        QVERIFY(stage.page->autoSkipPrompt().isEmpty());
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingResearchPage::kAutoSkipGather));
        QCOMPARE(stage.page->autoSkipPrompt(),
                 QStringLiteral("I couldn't find much on 2 of these. Want to tell me?"));
        QTRY_VERIFY(
            planShows(stage.page.get(),
                      QStringLiteral("I couldn't find much on 2 of these. Want to tell me?")));
        stage.page->tellMeFromPrompt();
        QCOMPARE(stage.routes.size(), 1);
        QCOMPARE(stage.routes.first().first, QStringLiteral("/onboarding/research/interview"));
        const auto* extra = std::any_cast<QVariantMap>(&stage.routes.first().second);
        QVERIFY(extra);
        QCOMPARE(extra->value(QStringLiteral("substepId")).toString(), QStringLiteral("a/b c"));
        QCOMPARE(extra->value(QStringLiteral("stepId")).toString(), QStringLiteral("research"));
        QCOMPARE(extra->value(QStringLiteral("returnTo")).toString(),
                 QStringLiteral("/onboarding/research"));
        QVERIFY(stage.page->autoSkipPrompt().isEmpty());

        // Skipping again later gives no second prompt; the commit path is encoded too.
        stage.page->skipPiece(QStringLiteral("a/b c"));
        QTRY_COMPARE(stage.host.fake.count(
                         "POST", QStringLiteral("/onboarding/substep/research/a%2Fb%20c/commit")),
                     1);
        QCOMPARE(stage.scheduler.countOf(OnboardingResearchPage::kAutoSkipGather), 0);
    }

    // Closing the page while the prompt gathers leaves no prompt and no timer behind.
    void closingWhileGatheringShowsNothing()
    {
        Stage stage("{}", "{}", "{'substeps':[{'id':'offer','title':'What you offer'}]}");
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           ResearchTest::ready("[]", ",'autoSkipped':true"));
        stage.open();
        QTRY_COMPARE(stage.scheduler.countOf(OnboardingResearchPage::kAutoSkipGather), 1);
        stage.page.reset();
        QVERIFY(stage.scheduler.delays().isEmpty());
    }

    // A refused back hides the back control; the page stays.
    void refusedBackHidesTheControl()
    {
        Stage stage;
        stage.host.fake.on("POST", "/onboarding/walker/back", FakeService::Reply::empty(204));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingResearchPage::View::content);
        stage.page->goBack();
        QTRY_VERIFY(!stage.page->canGoBack());
        QVERIFY(stage.routes.isEmpty());
    }

    // A piece that becomes ready while the user types in another keeps the typing where it was.
    void rebuildKeepsTheTypingInPlace()
    {
        Stage stage;
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           ResearchTest::ready("[{'label':'Bread'}]"));
        stage.host.fake.on("POST", "/onboarding/substep/research/audience/generate",
                           ResearchTest::ready("[]").withDelay(std::chrono::milliseconds(400)));
        stage.open();
        QVERIFY(QTest::qWaitForWindowActive(stage.page.get()));
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QTRY_VERIFY(
            stage.page->findChild<ElegantTextField*>(QStringLiteral("research-editor-offer")));
        auto* field =
            stage.page->findChild<ElegantTextField*>(QStringLiteral("research-editor-offer"));
        field->editor()->setFocus();
        QTest::keyClick(field->editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QTest::keyClicks(field->editor(), QStringLiteral("Cakes"));
        QCOMPARE(stage.page->controllerOf(QStringLiteral("offer"))->text(),
                 QStringLiteral("- Bread\nCakes"));
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("audience")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        auto* again =
            stage.page->findChild<ElegantTextField*>(QStringLiteral("research-editor-offer"));
        QVERIFY(again != field);
        QTRY_VERIFY(again->editor()->hasFocus());
        QTest::keyClicks(again->editor(), QStringLiteral("!"));
        QCOMPARE(stage.page->controllerOf(QStringLiteral("offer"))->text(),
                 QStringLiteral("- Bread\nCakes!"));
    }

    // Titles, findings and notices from the service are drawn as they came, never as markup.
    void serviceTextsStayPlain()
    {
        Stage stage("{'competitorProposals':[{'id':'c1','name':'<b>Acme</b>'}]}", "{}",
                    "{'substeps':[{'id':'offer','title':'<i>What</i> you offer'}]}");
        stage.host.fake.on("POST", "/onboarding/substep/research/offer/generate",
                           ResearchTest::ready("[{'label':'<a href=x>Bread</a>'}]"));
        stage.open();
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("<i>What</i> you offer")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("<b>Acme</b>")));
        for (const QLabel* label : stage.page->findChildren<QLabel*>()) {
            QVERIFY2(label->textFormat() == Qt::PlainText || !label->text().contains(u'<'),
                     qPrintable(label->text()));
        }
    }

    // With the operates chapter present the candidates card stays away; without it, it shows.
    void operatesCandidatesCardOnlyWithoutTheChapter_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no chapter") << QByteArray("{}") << true;
        QTest::newRow("chapter") << QByteArray("{'operatesCandidates':[]}") << false;
    }

    void operatesCandidatesCardOnlyWithoutTheChapter()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, shown);
        Stage stage(config, "{}", "{'substeps':[{'id':'offer','title':'What you offer'}]}");
        stage.host.fake.on(
            "POST", "/onboarding/substep/research/offer/generate",
            ResearchTest::ready("[]", ",'operatesCandidates':{'candidates':[{'name':'Lyon'}]}"));
        stage.open();
        QTRY_COMPARE(ResearchPageTest::statusOf(*stage.page, QStringLiteral("offer")),
                     ResearchPageTest::is(ResearchSectionState::Status::ready));
        QTRY_COMPARE(stage.page->findChild<OperatesCandidatesCard*>() != nullptr, shown);
        QCOMPARE(stage.page->showsOperatesCandidates(), shown);
    }

    // During a demonstration the picked places are not added to the account.
    void operatesCandidatesDuringADemonstrationAddNothing()
    {
        Stage stage("{}", "{}", "{'substeps':[{'id':'offer','title':'What you offer'}]}");
        stage.host.fake.on(
            "POST", "/onboarding/substep/research/offer/generate",
            ResearchTest::ready("[]", ",'operatesCandidates':{'candidates':[{'name':'Lyon'}]}"));
        // The page reads the fake service; the slot only says a demonstration runs.
        stage.open(QSize(1000, 900), {}, &DioClient::instance());
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true);
        QTRY_VERIFY(stage.page->findChild<OperatesCandidatesCard*>());
        auto* card = stage.page->findChild<OperatesCandidatesCard*>();
        QCOMPARE(card->selected(), QList<int>{0});
        const auto before = stage.host.fake.requests().size();
        card->commit();
        QTRY_VERIFY(!stage.page->findChild<OperatesCandidatesCard*>());
        QCOMPARE(stage.host.fake.requests().size(), before);
        OnboardingHttpOverride::clear();
    }
};

KELD_TEST(TestOnboardingResearchPage);
#include "tst_onboarding_research_page.moc"
