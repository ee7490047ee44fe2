#include "plan_steps_support.h"

#include "support/loopback_service_host.h"
#include "support/await_task.h"
#include "support/menu_choice.h"
#include "support/replies_read.h"
#include "support/overlay_window.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "support/toast_titles.h"

#include "pages/onboarding/onboarding_area_cards_page.h"
#include "pages/onboarding/onboarding_decisions_plan_page.h"
#include "pages/onboarding/onboarding_tracking_plan_page.h"
#include "services/net/dio_client.h"
#include "services/platform/web_authenticator.h"
#include "state/onboarding/row_patch_requests.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "widgets/onboarding/area_card_view.h"
#include "widgets/onboarding/decision_group_card.h"
#include "widgets/onboarding/row_edit_affordance.h"
#include "widgets/onboarding/tracking_catalog_card.h"
#include "widgets/onboarding/tracking_section_card.h"

#include <QPointer>
#include <QTest>
#include <QUrlQuery>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace StepPlanPagesTest {

using Json = nlohmann::ordered_json;

template <class Page> struct PlanPagesStage : PlanStepStage<Page> {
    void open(const QString& path) { this->openAt(path); }

    [[nodiscard]] QByteArray body(const QByteArray& method, const QString& path, int nth = 0) const
    {
        const QList<FakeService::RecordedRequest> sent = this->host.fake.requestsTo(method, path);
        return nth < sent.size() ? sent.at(nth).body : QByteArray();
    }
};

// The sign-in answers with `query` (the sent state echoed), or is closed by the user.
void scriptConnect(FakeService& fake, const QString& query, bool closed = false)
{
    fake.on("POST", "/oauth/initiate-connection",
            FakeService::Reply::json(
                Json{{"connectionToken", "tok"}, {"redirectUrl", "/oauth/consent"}}));
    auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
    if (closed) {
        authenticator->failWith(WebAuthenticationError::Reason::cancelled);
    } else {
        authenticator->answerWith(QUrlQuery(query));
    }
    WebAuthenticator::setInstance(std::move(authenticator));
}

const QByteArray kTracking =
    "{'data':{'timezone':{'label':'India'},'sections':[{'key':'news','title':'News','connect':{"
    "'mode':'single','providers':[{'provider':'google','displayName':'Google'}]},'rows':[{"
    "'rowId':'n1','source':'Acme press','cadenceMinutes':60,'cadenceOptions':[{'label':"
    "'Hourly','value':60},{'label':'Daily','value':1440}]},{'rowId':'n2','source':'Trade "
    "weekly'}]},{'key':'social','title':'Social','connect':{'mode':'choice','providers':[{"
    "'provider':'google','displayName':'Google'}]},'rows':[{'rowId':'s1','source':'@acme',"
    "'automatic':true}]},{'key':'dates','title':'Dates','rows':[{'rowId':'d1','title':'Launch',"
    "'date':'2026-03-01'}]}],'catalog':[{'key':'crm','title':'Your CRM','mode':'fde'},{'key':"
    "'shop','title':'Your shop'}]WARM}}";

QByteArray trackingOf(bool warming)
{
    QByteArray text = kTracking;
    return text.replace("WARM", warming ? ",'warming':true" : "");
}

DecisionGroupDto groupOf(int rows, const QString& key = QStringLiteral("money"))
{
    Json list = Json::array();
    for (int i = 0; i < rows; ++i) {
        list.push_back(Json{{"rowKey", "r" + std::to_string(i)},
                            {"condition", "Rule " + std::to_string(i)},
                            {"streams", Json::array({"news"})}});
    }
    return DecisionGroupDto::fromJson(
        Json{{"key", key.toStdString()}, {"title", "Money"}, {"rows", list}});
}

const QByteArray kCards =
    "{'data':{'planNote':{'summary':'Mostly news','weakness':'Few reviews'},'areas':[{'key':"
    "'a/b','title':'Press','rows':[{'rowId':'p1','label':'Acme press','state':'watching',"
    "'sectionKey':'news','ticked':true,'cadenceMinutes':60},{'rowId':'p2','label':'Blog',"
    "'state':'found','sectionKey':'news','ticked':true},{'rowId':'p3','state':'looking',"
    "'sectionKey':'news','ticked':true},{'rowId':'x:y:google_ads','label':'Ads','state':"
    "'connect','detail':'Connect','sectionKey':'ads'}],'goals':[{'id':'g1','title':'Be known',"
    "'selected':true},{'id':'g2','title':'Sell more'},{'id':'g3','title':'Hire','committed':"
    "true}]},{'key':'reviews','title':'Reviews','rows':[{'rowId':'v1','label':'Maps','state':"
    "'watching','sectionKey':'rev','ticked':true}]},{'key':'social','title':'Social'}]WARM}}";

QByteArray cardsOf(bool warming)
{
    QByteArray text = kCards;
    return text.replace("WARM", warming ? ",'warming':true" : "");
}

// The child of that type once the parts a rebuild replaced are gone.
template <class T> T* shownChild(QWidget* root)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root->findChild<T*>();
}

// The shown primary button of that name, or null.
PrimaryButton* stepButton(QWidget* root, const QString& name)
{
    for (PrimaryButton* button : root->findChildren<PrimaryButton*>(name)) {
        if (!button->isHidden()) {
            return button;
        }
    }
    return nullptr;
}

CardGoal goalOf(const QString& id, bool committed = false)
{
    CardGoal goal;
    goal.id = id;
    goal.committed = committed;
    return goal;
}

} // namespace StepPlanPagesTest

using namespace StepPlanPagesTest;

class TestOnboardingStepPlanPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }
    void cleanup() { WebAuthenticator::setInstance(nullptr); }

    // ---- tracking ---------------------------------------------------------------------------

    // A warming plan reloads 6 s after each load, keeps the user's untick across the reload,
    // and Continue (enabled once ready) sends the edited plan and leaves for the walker at once.
    void trackingWarmReloadKeepsEditsThenCommits()
    {
        PlanPagesStage<OnboardingTrackingPlanPage> stage;
        stage.host.fake.on(
            "GET", "/onboarding/tracking-plan",
            QList<FakeService::Reply>{planJson(trackingOf(true)), planJson(trackingOf(false))});
        stage.host.fake.on("POST", "/onboarding/tracking-plan/commit", planJson("{'data':{}}"));
        stage.open(QStringLiteral("/onboarding/tracking-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingTrackingPlanPage::View::ready);
        QVERIFY(stage.page->isWarming());
        // The redrawn labels show one turn of the event loop after the page is ready.
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Still looking")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Times shown in India time.")));
        QCOMPARE(stage.page->continueLabel(), QStringLiteral("Track these for me (4)"));
        QVERIFY(!stage.page->continueButton()->isEnabled());
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{6000});

        auto* news = stage.page->sectionCard(QStringLiteral("news"));
        QVERIFY(news);
        news->findChildren<ElegantTickBox*>(QStringLiteral("tracking-tick")).first()->tapped();
        QTRY_COMPARE(stage.page->continueLabel(), QStringLiteral("Track these for me (3)"));
        news->addRowField()->setText(QStringLiteral("  acme.com "));
        news->submitAddRow();
        auto* dates = stage.page->sectionCard(QStringLiteral("dates"));
        dates->openAddDate();
        dates->addDateTitleField()->setText(QStringLiteral("Open day"));
        dates->submitAddDate();
        QVERIFY(dates->isAddDateOpen());
        dates->chooseDay(QDate(2026, 4, 2));
        dates->submitAddDate();
        QVERIFY(!dates->isAddDateOpen());
        QCOMPARE(stage.page->continueLabel(), QStringLiteral("Track these for me (5)"));

        QVERIFY(stage.scheduler.fireNext());
        QTRY_VERIFY(!stage.page->isWarming());
        QCOMPARE(stage.host.fake.count("GET", "/onboarding/tracking-plan"), 2);
        QVERIFY(stage.scheduler.delays().isEmpty());
        // The same cards stay, with the user's work.
        QCOMPARE(stage.page->sectionCard(QStringLiteral("news")), news);
        QCOMPARE(stage.page->continueLabel(), QStringLiteral("Track these for me (5)"));
        QVERIFY(stage.page->continueButton()->isEnabled());

        QTest::mouseClick(stage.page->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(
            stage.body("POST", "/onboarding/tracking-plan/commit"),
            planQ("{'sections':[{'key':'news','rows':[{'rowId':'n1','ticked':false,"
                  "'cadenceMinutes':60},{'rowId':'n2','ticked':true,'cadenceMinutes':null}],"
                  "'added':[{'source':'acme.com','identifier':'acme.com','cadenceMinutes':60}],"
                  "'connectSkipped':true},{'key':'social','rows':[{'rowId':'s1','ticked':true,"
                  "'cadenceMinutes':null}],'added':[],'connectSkipped':true},{'key':'dates',"
                  "'rows':[{'rowId':'d1','ticked':true}],'added':[{'title':'Open day','date':"
                  "'2026-04-02','recurrence':'one-time'}]}]}"));
        QVERIFY(ToastLog::entries().isEmpty());
    }

    // During a demonstration the page reads and commits the sample plan, and the walk moves on.
    void trackingDuringADemonstration()
    {
        PlanPagesStage<OnboardingTrackingPlanPage> stage;
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true, 4);
        stage.open(QStringLiteral("/onboarding/tracking-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingTrackingPlanPage::View::ready);
        QVERIFY(stage.page->sectionCard(QStringLiteral("invoices")));
        QVERIFY(stage.page->sectionCard(QStringLiteral("dates")));
        stage.page->continueCommit();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        auto reading = OnboardingHttpOverride::clientOrShared().request(
            HttpRequest::get(QStringLiteral("/onboarding/state")));
        const Json state = TestAwait::awaitTask(std::move(reading)).data();
        QCOMPARE(QString::fromStdString(state["currentSubstep"]["moduleId"].get<std::string>()),
                 QStringLiteral("decisions-plan"));
        QVERIFY(stage.host.fake.requests().isEmpty());
        OnboardingHttpOverride::clear();
    }

    void trackingEmptyPlanCommitsNoSections()
    {
        PlanPagesStage<OnboardingTrackingPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/tracking-plan", planJson("[]"));
        stage.host.fake.on("POST", "/onboarding/tracking-plan/commit", planJson("{}"));
        stage.open(QStringLiteral("/onboarding/tracking-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingTrackingPlanPage::View::ready);
        QTRY_VERIFY(
            planShows(stage.page.get(), QStringLiteral("I don't have anything to track yet.")));
        QCOMPARE(stage.page->continueLabel(), QStringLiteral("Track these for me (0)"));
        stage.page->continueCommit();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.body("POST", "/onboarding/tracking-plan/commit"), planQ("{'sections':[]}"));
    }

    void trackingCommitFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("polls");
        QTest::newRow("425 warms again")
            << 425 << QString::fromUtf8(OnboardingTrackingPlanPage::kWarmingToast) << false << true;
        QTest::newRow("409 leaves silently") << 409 << QString() << true << false;
        QTest::newRow("500 lets the user retry")
            << 500 << QString::fromUtf8(OnboardingTrackingPlanPage::kCommitFailed) << false
            << false;
    }

    void trackingCommitFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, toast);
        QFETCH(bool, leaves);
        QFETCH(bool, polls);
        PlanPagesStage<OnboardingTrackingPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/tracking-plan", planJson(trackingOf(false)));
        stage.host.fake.on("POST", "/onboarding/tracking-plan/commit", planJson("{}", status));
        stage.open(QStringLiteral("/onboarding/tracking-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingTrackingPlanPage::View::ready);
        stage.page->continueCommit();
        stage.page->continueCommit();
        QTRY_VERIFY(leaves ? !stage.routes.isEmpty() : !stage.page->isCommitting());
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/tracking-plan/commit"), 1);
        QCOMPARE(planToasts(), toast);
        QCOMPARE(stage.page->isWarming(), polls);
        QCOMPARE(stage.scheduler.delays(), polls ? QList<qint64>{6000} : QList<qint64>{});
        if (leaves) {
            return;
        }
        QCOMPARE(stage.page->continueButton()->isEnabled(), !polls);
        if (polls) {
            QVERIFY(stage.scheduler.fireNext());
            QTRY_COMPARE(stage.host.fake.count("GET", "/onboarding/tracking-plan"), 2);
            QTRY_VERIFY(!stage.page->isWarming());
            QVERIFY(stage.page->continueButton()->isEnabled());
        }
    }

    // A poll that fails stops polling and shows the error; "Try again" loads and polls again.
    void trackingFailedPollShowsError()
    {
        PlanPagesStage<OnboardingTrackingPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/tracking-plan",
                           QList<FakeService::Reply>{planJson(trackingOf(true)),
                                                     planJson("{}", 500),
                                                     planJson(trackingOf(true))});
        stage.open(QStringLiteral("/onboarding/tracking-plan"));
        QTRY_VERIFY(stage.page->isWarming());
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.page->view(), OnboardingTrackingPlanPage::View::loadFailed);
        QTRY_VERIFY(planShows(stage.page.get(),
                              QStringLiteral("I had trouble loading what I am tracking for you.")));
        QVERIFY(stage.scheduler.delays().isEmpty());
        stage.page->load();
        QTRY_COMPARE(stage.page->view(), OnboardingTrackingPlanPage::View::ready);
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{6000});
    }

    // A provider that two sections share is marked connected only where it was connected; a
    // closed sign-in is silent; a refused one shows its message.
    void trackingConnect_data()
    {
        QTest::addColumn<QString>("callback");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("connected");
        QTest::newRow("success") << "status=success" << false << "" << true;
        QTest::newRow("closed window") << "" << true << "" << false;
        QTest::newRow("refused with a message")
            << "status=error&message=Nope" << false << "Nope" << false;
        QTest::newRow("refused without one")
            << "status=error" << false << "Unknown result" << false;
    }

    void trackingConnect()
    {
        QFETCH(QString, callback);
        QFETCH(bool, closed);
        QFETCH(QString, toast);
        QFETCH(bool, connected);
        PlanPagesStage<OnboardingTrackingPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/tracking-plan", planJson(trackingOf(false)));
        scriptConnect(stage.host.fake, callback, closed);
        stage.open(QStringLiteral("/onboarding/tracking-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingTrackingPlanPage::View::ready);
        stage.page->connectSectionProvider(0, QStringLiteral("google"));
        QCOMPARE(stage.page->connectingProvider().value_or(QString()), QStringLiteral("google"));
        // Meanwhile a catalogue request is ignored.
        stage.page->requestCatalogEntry(QStringLiteral("crm"));
        QVERIFY(!stage.page->requestingCatalogKey());
        QTRY_VERIFY(!stage.page->connectingProvider());
        QCOMPARE(stage.page->sections()->at(0).providers.first().connected, connected);
        QVERIFY(!stage.page->sections()->at(1).providers.first().connected);
        QCOMPARE(planToasts(), toast);
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/assisted-connect"), 0);
    }

    void trackingCatalogueRequest()
    {
        PlanPagesStage<OnboardingTrackingPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/tracking-plan", planJson(trackingOf(false)));
        stage.host.fake.on(
            "POST", "/onboarding/assisted-connect",
            QList<FakeService::Reply>{planJson("{}", 500), planJson("{'requested':true}")});
        stage.open(QStringLiteral("/onboarding/tracking-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingTrackingPlanPage::View::ready);
        stage.page->requestCatalogEntry(QStringLiteral("shop"));
        stage.page->connectSectionProvider(0, QStringLiteral("google"));
        QVERIFY(!stage.page->connectingProvider());
        // While it runs, every other row's button is disabled.
        auto* catalog = shownChild<TrackingCatalogCard>(stage.page.get());
        for (PrimaryButton* button : catalog->findChildren<PrimaryButton*>()) {
            QVERIFY(!button->isEnabled());
        }
        QTRY_VERIFY(!stage.page->requestingCatalogKey());
        QCOMPARE(planToasts(), QString::fromUtf8(OnboardingTrackingPlanPage::kRequestFailed));
        QVERIFY(stage.page->requestedCatalogKeys().isEmpty());
        stage.page->requestCatalogEntry(QStringLiteral("crm"));
        QTRY_VERIFY(stage.page->requestedCatalogKeys().contains(QStringLiteral("crm")));
        QCOMPARE(stage.body("POST", "/onboarding/assisted-connect", 1),
                 planQ("{'category':'crm'}"));
        // The request outlives a reload.
        stage.page->load();
        QTRY_COMPARE(stage.page->view(), OnboardingTrackingPlanPage::View::ready);
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("On it")));
    }

    void trackingSectionCardRows()
    {
        TrackingSectionDto dto;
        dto.key = QStringLiteral("news");
        for (int i = 0; i < 12; ++i) {
            TrackingRow row;
            row.rowId = QString::number(i);
            row.source = QStringLiteral("Row ") + QString::number(i);
            dto.rows.append(row);
        }
        int added = 0;
        TrackingSectionCard::Callbacks callbacks;
        TrackingSectionDraft draft = TrackingSectionDraft::fromApi(dto);
        TrackingSectionCard* card = nullptr;
        callbacks.addRow = [&](const QString& text) {
            ++added;
            draft.rows.append(TrackingRowDraft::customRow(std::nullopt, {}, text));
            card->setDraft(draft, std::nullopt);
        };
        card = new TrackingSectionCard(draft, std::nullopt, callbacks);
        std::unique_ptr<TrackingSectionCard> owner(card);
        QCOMPARE(card->shownRowCount(), 10);
        QCOMPARE(card->moreRowsText(), QStringLiteral("2 more rows"));
        draft.rows.removeLast();
        card->setDraft(draft, std::nullopt);
        QCOMPARE(card->moreRowsText(), QStringLiteral("1 more row"));
        card->addRowField()->setText(QStringLiteral("   "));
        card->submitAddRow();
        QCOMPARE(added, 0);
        card->addRowField()->setText(QStringLiteral("new"));
        card->submitAddRow();
        QCOMPARE(added, 1);
        QVERIFY(card->showsAll());
        QCOMPARE(card->shownRowCount(), 12);
        QVERIFY(card->moreRowsText().isEmpty());
        QCOMPARE(card->addRowField()->hintText(), QStringLiteral("Add a news feed URL or keyword"));
    }

    void trackingCadenceLabels_data()
    {
        QTest::addColumn<QString>("cadence");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("label");
        QTest::newRow("option found") << "60" << false << "Hourly";
        QTest::newRow("no option: minutes") << "45" << false << "45m";
        QTest::newRow("no cadence") << "" << false << "as it happens";
        QTest::newRow("automatic") << "60" << true << "automatic";
    }

    void trackingCadenceLabels()
    {
        QFETCH(QString, cadence);
        QFETCH(bool, automatic);
        QFETCH(QString, label);
        TrackingRowDraft row;
        row.cadenceOptions = {{QStringLiteral("Quarter"), 15}, {QStringLiteral("Hourly"), 60}};
        if (!cadence.isEmpty()) {
            row.cadenceMinutes = cadence.toLongLong();
        }
        row.automatic = automatic;
        QCOMPARE(TrackingSectionCard::cadenceLabel(row), label);
    }

    // A row's cadence menu sets the cadence while its card stands; the menu closes on the turn
    // after the card goes, and a choice made in that turn reaches nothing.
    void aCadenceChoiceReachesOnlyAStandingCard_data()
    {
        QTest::addColumn<bool>("cardGone");
        QTest::newRow("card standing") << false;
        QTest::newRow("card gone") << true;
    }

    void aCadenceChoiceReachesOnlyAStandingCard()
    {
        QFETCH(bool, cardGone);
        TrackingSectionDto dto;
        dto.key = QStringLiteral("news");
        TrackingRow source;
        source.rowId = QStringLiteral("1");
        source.source = QStringLiteral("Row 1");
        dto.rows.append(source);
        TrackingSectionDraft draft = TrackingSectionDraft::fromApi(dto);
        draft.rows[0].cadenceOptions = {{QStringLiteral("Quarter"), 15},
                                        {QStringLiteral("Hourly"), 60}};
        draft.rows[0].cadenceMinutes = 15;
        QList<std::pair<int, qint64>> set;
        TrackingSectionCard::Callbacks callbacks;
        callbacks.setCadence = [&set](int row, qint64 minutes) { set.append({row, minutes}); };
        QPointer<TrackingSectionCard> card =
            new TrackingSectionCard(draft, std::nullopt, callbacks);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(card, QSize(800, 600)));
        QVERIFY(host);
        auto* cadence =
            card->findChild<TextActionButton*>(QStringLiteral("tracking-cadence-button"));
        QVERIFY(cadence);
        QVERIFY(chooseFromMenuOf(host.get(), cadence, 1, [&card, cardGone] {
            if (cardGone) {
                delete card;
            }
        }));
        using Sets = QList<std::pair<int, qint64>>;
        QCOMPARE(set, cardGone ? Sets() : Sets({{0, 60}}));
    }

    // ---- decisions --------------------------------------------------------------------------

    // While generating: one read at a time, the next 4 s after each answer, none once ready.
    void decisionsPollWhileGenerating()
    {
        PlanPagesStage<OnboardingDecisionsPlanPage> stage;
        stage.host.fake.on(
            "GET", "/onboarding/decisions-plan",
            QList<FakeService::Reply>{
                planJson("{'data':{'generating':true}}"),
                planJson("{'data':{'generating':true}}").withDelay(std::chrono::milliseconds(200)),
                planJson("{'data':{'groups':[{'key':'g','title':'Money','rows':[{"
                         "'rowKey':'r1','condition':'A refund'}]}]}}")});
        stage.open(QStringLiteral("/onboarding/decisions-plan"));
        QTRY_VERIFY(stage.page->isWarming());
        QTRY_VERIFY(planShows(stage.page.get(),
                              QString::fromUtf8(OnboardingDecisionsPlanPage::kWarmingLine)));
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{4000});
        QVERIFY(stage.scheduler.fireNext());
        QVERIFY(stage.scheduler.delays().isEmpty());
        QTRY_COMPARE(stage.scheduler.delays(), QList<qint64>{4000});
        QCOMPARE(stage.host.fake.count("GET", "/onboarding/decisions-plan"), 2);
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.page->view(), OnboardingDecisionsPlanPage::View::ready);
        QVERIFY(stage.scheduler.delays().isEmpty());
        QCOMPARE(stage.page->commitLabel(), QStringLiteral("Lock in these rules (1)"));
    }

    // Edited rows carry their condition and actions, unticked ones only their tick; the walker
    // follows 600 ms later.
    void decisionsCommitSendsEdits()
    {
        PlanPagesStage<OnboardingDecisionsPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/decisions-plan",
                           planJson("{'data':{'groups':[{'key':'g','title':'Money','rows':[{"
                                    "'rowKey':'r1','condition':'A refund','actions':['Tell you']},{"
                                    "'rowKey':'r2','condition':'A big order'},{'rowKey':'r3',"
                                    "'condition':'A chargeback'}]}],'judgeText':'Ask me'}}"));
        stage.host.fake.on("POST", "/onboarding/decisions-plan/commit",
                           planJson("{'committedAt':'2026-03-01T10:00:00Z'}"));
        stage.open(QStringLiteral("/onboarding/decisions-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingDecisionsPlanPage::View::ready);
        stage.page->toggleRow(0, 1);
        RowPatchResult patch = RowPatchResult::fromJson(
            Json::parse(planQ("{'patched':{'condition':'A refund over $50','actions':['Draft a "
                              "reply'],'ticked':false}}")
                            .toStdString()));
        stage.page->applyRowEdit(0, 0, QStringLiteral("r1"), patch);
        // A result for a row that is no longer there changes nothing.
        stage.page->applyRowEdit(0, 2, QStringLiteral("r1"), patch);
        stage.page->applyJudgeEdit(
            RowPatchResult::fromJson(Json{{"patched", {{"text", "Ask me first"}}}}));
        QCOMPARE(stage.page->commitLabel(), QStringLiteral("Lock in these rules (1)"));
        stage.page->commit();
        stage.page->commit();
        QTRY_VERIFY(stage.page->isCommitted());
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/decisions-plan/commit"), 1);
        QCOMPARE(stage.body("POST", "/onboarding/decisions-plan/commit"),
                 planQ("{'groups':[{'key':'g','rows':[{'rowKey':'r1','ticked':false,'condition':"
                       "'A refund over $50','actions':['Draft a reply']},{'rowKey':'r2','ticked':"
                       "false},{'rowKey':'r3','ticked':true}]}],'judgeText':'Ask me first'}"));
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{600});
        QVERIFY(stage.routes.isEmpty());
        QVERIFY(stage.scheduler.fireNext());
        QCOMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
    }

    void decisionsCommitOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("committed");
        QTest::newRow("409 locked in before")
            << 409 << QByteArray("{}") << "Already locked in from an earlier pass." << true;
        QTest::newRow("no usable time") << 200 << QByteArray("{'committedAt':'soon'}")
                                        << "Locked in. I'll follow these rules from here." << true;
        QTest::newRow("500 keeps the edits")
            << 500 << QByteArray("{}") << "Something went wrong. Please try again." << false;
    }

    void decisionsCommitOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(bool, committed);
        PlanPagesStage<OnboardingDecisionsPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/decisions-plan",
                           planJson("{'groups':[{'key':'g','rows':[{'rowKey':'r1'}]}]}"));
        stage.host.fake.on("POST", "/onboarding/decisions-plan/commit", planJson(body, status));
        stage.open(QStringLiteral("/onboarding/decisions-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingDecisionsPlanPage::View::ready);
        stage.page->commit();
        QTRY_VERIFY(planShows(stage.page.get(), shown));
        QCOMPARE(stage.page->isCommitted(), committed);
        QCOMPARE(stage.scheduler.delays(), committed ? QList<qint64>{600} : QList<qint64>{});
        QCOMPARE(stepButton(stage.page.get(), QStringLiteral("decisions-commit")) != nullptr,
                 !committed);
        QVERIFY(ToastLog::entries().isEmpty());
    }

    // A plan committed before shows the locked-in day (in local time), read-only rows and no
    // commit button.
    void decisionsLockedInDay()
    {
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
        PlanPagesStage<OnboardingDecisionsPlanPage> stage;
        stage.host.fake.on(
            "GET", "/onboarding/decisions-plan",
            planJson("{'data':{'committedAt':'2026-03-01T10:00:00Z','groups':[{"
                     "'key':'g','rows':[{'rowKey':'r1','condition':'A refund'}]}]}}"));
        stage.open(QStringLiteral("/onboarding/decisions-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingDecisionsPlanPage::View::ready);
        const bool shown =
            planShows(stage.page.get(),
                      QStringLiteral("Locked in on 1 Mar. I'll follow these rules from here."));
        const bool noButton = !stepButton(stage.page.get(), QStringLiteral("decisions-commit"));
        auto* card = stage.page->findChild<DecisionGroupCard*>();
        const bool locked = card &&
                            !card->findChild<QWidget*>(QStringLiteral("decision-group-tick-all")) &&
                            !card->findChild<ElegantTickBox*>()->isEnabled() &&
                            card->findChild<RowEditAffordance*>()->isLocked();
        if (before.isEmpty()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", before);
        }
        tzset();
        QVERIFY(shown);
        QVERIFY(noButton);
        QVERIFY(locked);
    }

    void decisionsEmptyPlan()
    {
        PlanPagesStage<OnboardingDecisionsPlanPage> stage;
        stage.host.fake.on("GET", "/onboarding/decisions-plan", planJson("[1]"));
        stage.open(QStringLiteral("/onboarding/decisions-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingDecisionsPlanPage::View::ready);
        QTRY_VERIFY(
            planShows(stage.page.get(),
                      QStringLiteral("I don't have enough to work with yet. Try again shortly.")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("How I'll judge everything else")));
        QVERIFY(!stepButton(stage.page.get(), QStringLiteral("decisions-commit")));
    }

    // 12 rows show 10 and "2 more rules"; the page keeps the expanded card through rebuilds.
    void decisionGroupShowsMore()
    {
        PlanPagesStage<OnboardingDecisionsPlanPage> stage;
        Json rows = Json::array();
        for (int i = 0; i < 12; ++i) {
            rows.push_back(Json{{"rowKey", "r" + std::to_string(i)}});
        }
        stage.host.fake.on("GET", "/onboarding/decisions-plan",
                           FakeService::Reply::json(Json{
                               {"groups", Json::array({Json{{"key", "g"}, {"rows", rows}}})}}));
        stage.open(QStringLiteral("/onboarding/decisions-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingDecisionsPlanPage::View::ready);
        auto* card = shownChild<DecisionGroupCard>(stage.page.get());
        QCOMPARE(card->shownRowCount(), 10);
        QCOMPARE(card->moreRulesText(), QStringLiteral("2 more rules"));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("2 more rules")));
        card->showAllRows();
        QCOMPARE(card->shownRowCount(), 12);
        stage.page->toggleRow(0, 11);
        QTRY_VERIFY(shownChild<DecisionGroupCard>(stage.page.get()) != card);
        card = shownChild<DecisionGroupCard>(stage.page.get());
        QCOMPARE(card->shownRowCount(), 12);
        QCOMPARE(card->countText(), QStringLiteral("11 of 12"));
        const DecisionGroupCard single(groupOf(11), false, false, {});
        QCOMPARE(single.moreRulesText(), QStringLiteral("1 more rule"));
    }

    void decisionGroupRows()
    {
        DecisionGroupDto group = groupOf(2);
        group.rows[0].severity = QStringLiteral("CRITICAL");
        group.rows[1].severity = QStringLiteral("urgent");
        group.rows[1].editable = false;
        int toggled = -1;
        RowPatchRequests patches(DioClient::instance());
        DecisionGroupCard::Actions actions;
        actions.toggleRow = [&](int row) { toggled = row; };
        actions.patches = &patches;
        const DecisionGroupCard card(group, false, false, actions);
        const QList<ElegantToneChip*> chips =
            card.findChildren<ElegantToneChip*>(QStringLiteral("decision-severity"));
        QCOMPARE(chips.at(0)->label(), QStringLiteral("Critical"));
        QCOMPARE(chips.at(0)->tone(), ElegantTone::critical);
        QCOMPARE(chips.at(1)->label(), QStringLiteral("Routine"));
        QCOMPARE(card.findChildren<QWidget*>(QStringLiteral("decision-streams")).size(), 2);
        const QList<RowEditAffordance*> editors = card.findChildren<RowEditAffordance*>();
        QVERIFY(!editors.at(0)->isLocked());
        QVERIFY(editors.at(1)->isLocked());
        // Not editable, still untickable.
        card.findChildren<ElegantTickBox*>().at(1)->tapped();
        QCOMPARE(toggled, 1);
        const DecisionGroupCard streams(groupOf(1, QStringLiteral("stream:news")), false, false,
                                        {});
        QVERIFY(streams.findChildren<QWidget*>(QStringLiteral("decision-streams")).isEmpty());
        const DecisionGroupCard empty(groupOf(0), false, false, {});
        QTRY_VERIFY(planShows(&empty, QStringLiteral("Nothing here yet.")));
        QVERIFY(!empty.findChild<QWidget*>(QStringLiteral("decision-group-tick-all")));
    }

    // ---- area cards -------------------------------------------------------------------------

    // Three picks within 450 ms make one recompute with the final selection; committed goals
    // do nothing.
    void areaCardsDebouncedPicks()
    {
        PlanPagesStage<OnboardingAreaCardsPage> stage;
        stage.host.fake.on("GET", "/onboarding/cards", planJson(cardsOf(false)));
        stage.host.fake.on("POST", "/onboarding/cards/goals", planJson(cardsOf(false)));
        stage.open(QStringLiteral("/onboarding/area-cards"));
        QTRY_COMPARE(stage.page->view(), OnboardingAreaCardsPage::View::cards);
        QCOMPARE(stage.page->selectedGoalIds(), QStringList{QStringLiteral("g1")});
        stage.page->pickGoal(goalOf(QStringLiteral("g2")));
        stage.page->pickGoal(goalOf(QStringLiteral("g1")));
        stage.page->pickGoal(goalOf(QStringLiteral("g3"), true));
        stage.page->pickGoal(goalOf(QStringLiteral("g4")));
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{450});
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Mostly news")));
        QVERIFY(stage.scheduler.fireNext());
        QTRY_VERIFY(!stage.page->isRecomputing());
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/cards/goals"), 1);
        QCOMPARE(stage.body("POST", "/onboarding/cards/goals"),
                 planQ("{'selectedGoalIds':['g2','g4']}"));
        QVERIFY(stage.scheduler.delays().isEmpty());
    }

    // Polls 6 s after each warming answer, within 240 s of the first one of the stretch.
    void areaCardsWarmWindow()
    {
        TestClock clock;
        PlanPagesStage<OnboardingAreaCardsPage> stage;
        stage.host.fake.on("GET", "/onboarding/cards", planJson(cardsOf(true)));
        stage.host.fake.on("POST", "/onboarding/cards/goals", planJson(cardsOf(true)));
        stage.open(QStringLiteral("/onboarding/area-cards"));
        QTRY_COMPARE(stage.page->view(), OnboardingAreaCardsPage::View::cards);
        const auto elapsedSeconds = [&clock] {
            return (clock.nowMicros() - TestClock::kDefaultStartMicros) / 1000000;
        };
        int polls = 0;
        while (!stage.scheduler.delays().isEmpty()) {
            QCOMPARE(stage.scheduler.delays(), QList<qint64>{6000});
            clock.advance(std::chrono::seconds(6));
            QVERIFY(stage.scheduler.fireNext());
            ++polls;
            QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/cards/goals"), polls);
            QTRY_VERIFY(!stage.scheduler.delays().isEmpty() || elapsedSeconds() > 240);
            QVERIFY(polls < 60);
        }
        // The last poll's answer, once the page has read it.
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QVERIFY(stage.scheduler.delays().isEmpty());
        QCOMPARE(polls, 41);
        QVERIFY(!stage.page->isPolling());
        // Further warming answers start nothing until one that is not warming.
        stage.page->pickGoal(goalOf(QStringLiteral("g2")));
        QVERIFY(stage.scheduler.fireNext());
        QTRY_VERIFY(!stage.page->isRecomputing());
        QVERIFY(stage.scheduler.delays().isEmpty());
    }

    // A poll answer sent before a goal pick does not undo the pick on screen.
    void areaCardsStaleAnswerKeepsPick()
    {
        PlanPagesStage<OnboardingAreaCardsPage> stage;
        stage.host.fake.on("GET", "/onboarding/cards", planJson(cardsOf(true)));
        stage.host.fake.on("POST", "/onboarding/cards/goals",
                           planJson(cardsOf(true)).withDelay(std::chrono::milliseconds(300)));
        stage.open(QStringLiteral("/onboarding/area-cards"));
        QTRY_COMPARE(stage.page->view(), OnboardingAreaCardsPage::View::cards);
        QVERIFY(stage.scheduler.fireNext());
        QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/cards/goals"), 1);
        stage.page->pickGoal(goalOf(QStringLiteral("g2")));
        // The poll's late answer, once the page has read it.
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        const QList<CardGoal>& goals = stage.page->envelope()->areas.first().goals;
        QVERIFY(goals.at(1).selected);
        QCOMPARE(stage.page->selectedGoalIds(),
                 (QStringList{QStringLiteral("g1"), QStringLiteral("g2")}));
        // The poll still re-armed, beside the pending recompute.
        QCOMPARE(stage.scheduler.delays(), (QList<qint64>{450, 6000}));
    }

    // Unticked rows go with "ticked": false, looking and connect rows never; two failing cards
    // are named, and the next Continue counts the first one's 409 as saved and posts done.
    void areaCardsContinue()
    {
        PlanPagesStage<OnboardingAreaCardsPage> stage;
        stage.host.fake.on("GET", "/onboarding/cards", planJson(cardsOf(false)));
        stage.host.fake.on("POST", "/onboarding/cards/a%2Fb/commit",
                           QList<FakeService::Reply>{planJson("{}"), planJson("{}", 409)});
        stage.host.fake.on("POST", "/onboarding/cards/reviews/commit",
                           QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
        stage.host.fake.on("POST", "/onboarding/cards/social/commit",
                           QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
        stage.host.fake.on("POST", "/onboarding/cards/done", planJson("{}"));
        stage.open(QStringLiteral("/onboarding/area-cards"));
        QTRY_COMPARE(stage.page->view(), OnboardingAreaCardsPage::View::cards);
        const AreaCard press = stage.page->envelope()->areas.first();
        stage.page->toggleRow(press.rows.at(1));
        stage.page->toggleRow(press.rows.at(2));
        stage.page->toggleRow(press.rows.at(3));
        QCOMPARE(stage.page->untickedRowIds(), QSet<QString>{QStringLiteral("p2")});
        stage.page->continueCommit();
        QTRY_VERIFY(!stage.page->isSaving());
        QCOMPARE(stage.body("POST", "/onboarding/cards/a%2Fb/commit"),
                 planQ("{'sections':[{'key':'news','rows':[{'rowId':'p1','ticked':true,"
                       "'cadenceMinutes':60},{'rowId':'p2','ticked':false}]}]}"));
        QCOMPARE(stage.body("POST", "/onboarding/cards/social/commit"), planQ("{'sections':[]}"));
        QCOMPARE(planToasts(),
                 QStringLiteral("I couldn't save Reviews or Social. Everything else is "
                                "saved — tap Continue to try again."));
        QVERIFY(stage.routes.isEmpty());
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/cards/done"), 0);
        stage.page->continueCommit();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/cards/a%2Fb/commit"), 2);
        QCOMPARE(stage.body("POST", "/onboarding/cards/done"), planQ("{'selectedGoalIds':['g1']}"));
    }

    // A connect row connects the provider named by its id from the third part on, and the
    // cards are read again once it succeeded.
    void areaCardsConnect()
    {
        PlanPagesStage<OnboardingAreaCardsPage> stage;
        stage.host.fake.on("GET", "/onboarding/cards", planJson(cardsOf(false)));
        scriptConnect(stage.host.fake, QStringLiteral("status=success"));
        stage.open(QStringLiteral("/onboarding/area-cards"));
        QTRY_COMPARE(stage.page->view(), OnboardingAreaCardsPage::View::cards);
        CardRow shortId;
        shortId.rowId = QStringLiteral("x:google");
        shortId.state = CardRowState::connect;
        stage.page->connectRow(shortId);
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QCOMPARE(stage.host.fake.count("POST", "/oauth/initiate-connection"), 0);
        stage.page->connectRow(stage.page->envelope()->areas.first().rows.at(3));
        QTRY_COMPARE(stage.host.fake.count("GET", "/onboarding/cards"), 2);
        const Json sent =
            stage.host.fake.requestsTo("POST", "/oauth/initiate-connection").first().json();
        QCOMPARE(sent.at("provider").get<std::string>(), std::string("google_ads"));
        QTRY_COMPARE(stage.page->view(), OnboardingAreaCardsPage::View::cards);
    }

    void areaCardsStates_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no areas") << QByteArray("{'data':{'areas':[]}}") << 200
                                  << "Tell me what to track first and I will fill this in.";
        QTest::newRow("load failure")
            << QByteArray("{}") << 500 << "I couldn't load your cards just now.";
    }

    void areaCardsStates()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, shown);
        PlanPagesStage<OnboardingAreaCardsPage> stage;
        stage.host.fake.on("GET", "/onboarding/cards", planJson(body, status));
        stage.open(QStringLiteral("/onboarding/area-cards"));
        QTRY_VERIFY(planShows(stage.page.get(), shown));
        if (status == 200) {
            QTest::mouseClick(stepButton(stage.page.get(), QStringLiteral("area-cards-go-back")),
                              Qt::LeftButton);
            QCOMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        }
    }

    void areaCardViewTexts()
    {
        const AreaCard card = AreaCard::fromJson(Json::parse(
            planQ("{'title':'Press','rows':[{'rowId':'1','state':'watching','ticked':true,"
                  "'requiredByGoalIds':['g1','g2']},{'rowId':'2','state':'looking'},{'rowId':'3',"
                  "'state':'connect','detail':'Connect','requiredByGoalIds':['g1']}],'decisions':[{"
                  "'description':'Reply to reviews','requiresApproval':true}]}")
                .toStdString()));
        QString tapped;
        AreaCardView::Actions actions;
        actions.row = [&](const CardRow& row) { tapped = QStringLiteral("row ") + row.rowId; };
        actions.connect = [&](const CardRow& row) {
            tapped = QStringLiteral("connect ") + row.rowId;
        };
        AreaCardView view(card, actions, false);
        QCOMPARE(AreaCardView::sourcesText(card), QStringLiteral("2 sources"));
        QCOMPARE(view.findChildren<QWidget*>(QStringLiteral("area-row")).size(), 3);
        QTRY_VERIFY(planShows(&view, QStringLiteral("Kept for 2 of your goals")));
        QTRY_VERIFY(planShows(&view, QStringLiteral("Kept for one of your goals")));
        QTRY_VERIFY(planShows(&view, QStringLiteral("Reply to reviews — I will ask you first")));
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("area-what-happens")));
        view.resize(600, 600);
        view.show();
        QTest::mouseClick(view.findChildren<QWidget*>(QStringLiteral("area-row")).at(2),
                          Qt::LeftButton);
        QCOMPARE(tapped, QStringLiteral("connect 3"));
        AreaCard looking;
        looking.rows.append(card.rows.at(1));
        QCOMPARE(AreaCardView::sourcesText(looking), QStringLiteral("0 sources"));
        AreaCard empty;
        empty.warming = true;
        QTRY_VERIFY(planShows(new AreaCardView(empty, {}, false, &view),
                              QStringLiteral("Still looking for sources here.")));
    }
};

KELD_TEST(TestOnboardingStepPlanPages);
#include "tst_onboarding_step_plan_pages.moc"
