#include "plan_steps_support.h"

#include "../../services/chat_engine_helpers_test_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_strategize_page.h"
#include "services/net/dio_client.h"
#include "state/chat/chat_controller.h"
#include "state/onboarding/goal_session_controller.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"
#include "widgets/onboarding/strategize/embedded_setup_session_canvas.h"
#include "widgets/onboarding/strategize/goal_dots_row.h"

#include <QTest>

#include <memory>

namespace StrategizePageTest {

using Json = nlohmann::ordered_json;

const QString kState = QStringLiteral("/onboarding/strategize/state");

FakeService::Reply goals(const QByteArray& apostrophedList)
{
    return planJson("{'goals':" + apostrophedList + "}");
}

Json finalizedDraft(const char* kind)
{
    return Json{{"id", "m-d"},
                {"conversationId", "c3"},
                {"content", "Your strategy"},
                {"direction", "INBOUND"},
                {"createdAt", ChatEngineTest::nowIso()},
                {"metadata",
                 {{"type", "interrupt"},
                  {"interruptId", "i-1"},
                  {"payloadKind", kind},
                  {"interruptStatus", "RESOLVED"},
                  {"resolutionKind", "finalized"}}}};
}

struct StrategizeStage {
    ChatEngineTestHost host;
    QStringList routes;
    std::unique_ptr<OverlayHost> overlay;
    std::unique_ptr<OnboardingStrategizePage> page;
    bool confirm = true;

    FakeService& fake() { return host.rest.fake; }

    void open()
    {
        fake().on("GET", "/onboarding/state", planJson("{'progress':{'completed':8,'total':10}}"));
        fake().on("GET", "/conversation/*",
                  FakeService::Reply::json(Json{{"data", {{"active", false}}}}));
        fake().on("POST", "/conversation/respond", ChatEngineTest::doneStream());
        OnboardingStrategizePage::Params params;
        params.go = [this](const QString& route) { routes.append(route); };
        params.client = &DioClient::instance();
        params.confirmSkip = [this]() -> QCoro::Task<std::optional<bool>> { co_return confirm; };
        page = std::make_unique<OnboardingStrategizePage>(std::move(params));
        overlay.reset(openOverlayWindow(page.get(), QSize(1100, 1100)));
    }

    [[nodiscard]] EmbeddedSetupSessionCanvas* canvas() const
    {
        for (auto* canvas : page->findChildren<EmbeddedSetupSessionCanvas*>()) {
            if (planOnScreen(canvas, page.get()) && canvas->isVisible()) {
                return canvas;
            }
        }
        return nullptr;
    }

    [[nodiscard]] PrimaryButton* continueButton() const
    {
        for (auto* b : page->findChildren<PrimaryButton*>(QStringLiteral("strategize-continue"))) {
            if (planOnScreen(b, page.get())) {
                return b;
            }
        }
        return nullptr;
    }
};

} // namespace StrategizePageTest

using namespace StrategizePageTest;

class TestOnboardingStrategizePage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void finalizedDraftTest_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("finalized");
        QTest::newRow("v1") << QByteArray("strategy-draft-v1") << QByteArray("RESOLVED") << true;
        QTest::newRow("v2") << QByteArray("strategy-draft-v2") << QByteArray("RESOLVED") << true;
        QTest::newRow("pending") << QByteArray("strategy-draft-v2") << QByteArray("PENDING")
                                 << false;
        QTest::newRow("goal") << QByteArray("goal-proposal-v1") << QByteArray("RESOLVED") << false;
    }

    void finalizedDraftTest()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, status);
        QFETCH(bool, finalized);
        Json json = finalizedDraft(kind.constData());
        json["metadata"]["interruptStatus"] = status.toStdString();
        QCOMPARE(EmbeddedSetupSessionCanvas::isFinalizedStrategyDraft(Message::fromJson(json)),
                 finalized);
    }

    void fallbackSkipThenRatifyAndCommit()
    {
        StrategizeStage stage;
        stage.fake().on(
            "GET", kState,
            QList<FakeService::Reply>{
                goals(
                    "[{'goalId':'g0','goalName':'Done','sessionStatus':'ratified'},{'goalId':'g/1',"
                    "'goalName':'Sell more'},{'goalId':'g3','goalName':'Be "
                    "known','category':'VIGILANCE'}]"),
                goals("[{'goalId':'g0','sessionStatus':'ratified'},{'goalId':'g/"
                      "1','sessionStatus':'skipped'},"
                      "{'goalId':'g3','goalName':'Be known'}]"),
                goals("[{'goalId':'g0','sessionStatus':'ratified'},{'goalId':'g/"
                      "1','sessionStatus':'skipped'},"
                      "{'goalId':'g3','goalName':'Be known','sessionStatus':'ratified'}]")});
        stage.fake().on("POST", "/onboarding/strategize/g%2F1/start-session",
                        planJson("{'code':'busy'}", 503));
        stage.fake().on("POST", "/onboarding/strategize/g%2F1/fallback-proposal", planJson("{}"));
        stage.fake().on("POST", "/onboarding/strategize/g%2F1/skip", planJson("{}"));
        stage.fake().on("POST", "/onboarding/strategize/g3/start-session",
                        planJson("{'conversationId':'c3'}"));
        stage.host.serveConversation(QStringLiteral("c3"),
                                     Json::array({finalizedDraft("strategy-draft-v2")}));
        stage.fake().on("POST", "/onboarding/strategize/commit",
                        QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
        stage.open();
        // The first unresolved goal is active; only its session starts.
        QTRY_COMPARE(stage.page->activeIndex(), 1);
        QTRY_VERIFY(stage.page->findChild<QWidget*>(QStringLiteral("strategize-fallback")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Use a quick draft instead")));
        QCOMPARE(stage.fake().count("POST", "/onboarding/strategize/g3/start-session"), 0);
        QVERIFY(!stage.continueButton()->isEnabled());
        stage.page->controllerOf(QStringLiteral("g/1"))->requestFallback();
        QTRY_VERIFY(stage.page->findChild<QWidget*>(QStringLiteral("strategize-fallback-done")));
        // The draft's skip does not ask; the next goal becomes active and starts.
        stage.confirm = false;
        QTest::mouseClick(stage.page->findChild<QWidget*>(QStringLiteral("strategize-skip-draft")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.page->activeIndex(), 2);
        QCOMPARE(stage.fake().count("POST", "/onboarding/strategize/g%2F1/skip"), 1);
        // The next goal's canvas loads its conversation. That conversation already holds a
        // finalized draft, so the canvas may have given way to "Locked in" by the time this looks.
        QTRY_COMPARE(stage.fake().count("GET", "/conversations/c3"), 1);
        // No opening turn, Locked in.
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Locked in")));
        QTRY_VERIFY(stage.page->allResolved());
        QCOMPARE(stage.fake().count("POST", "/conversation/respond"), 0);
        QTRY_VERIFY(stage.continueButton() && stage.continueButton()->isEnabled());
        stage.page->commit();
        QTRY_VERIFY(stage.page->commitError().has_value());
        QTRY_VERIFY(planShows(stage.page.get(),
                              QString::fromUtf8(OnboardingStrategizePage::kCommitFailed)));
        stage.page->commit();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
    }

    void openingTurnOnlyIntoEmptyConversation()
    {
        StrategizeStage stage;
        stage.fake().on("GET", kState, goals("[{'goalId':'g1','goalName':'Sell more'}]"));
        stage.fake().on("POST", "/onboarding/strategize/g1/start-session",
                        planJson("{'conversationId':'c1'}"));
        stage.host.serveConversation(QStringLiteral("c1"), Json::array());
        stage.open();
        QTRY_VERIFY(stage.canvas());
        QTRY_COMPARE(stage.fake().count("POST", "/conversation/respond"), 1);
        QVERIFY(stage.fake()
                    .requestsTo("POST", "/conversation/respond")
                    .first()
                    .body.contains("Help me build a strategy for: Sell more."));
    }

    void lostSessionHealsOnce()
    {
        StrategizeStage stage;
        stage.fake().on(
            "GET", kState,
            QList<FakeService::Reply>{goals("[{'goalId':'g1','goalName':'Sell more'}]"),
                                      goals("[{'goalId':'g1','conversationId':'c2'}]")});
        stage.fake().on("POST", "/onboarding/strategize/g1/start-session",
                        planJson("{'conversationId':'c1'}"));
        stage.fake().on("GET", "/conversations/c1", planJson("{'message':'gone'}", 404));
        stage.fake().on("GET", "/conversations/c2", planJson("{'message':'gone'}", 404));
        stage.open();
        // The first loss: one read of the state and a fresh canvas, which loads the new
        // conversation; the second loss: the error and no further request.
        QTRY_VERIFY(stage.page->controllerOf(QStringLiteral("g1")) &&
                    stage.page->controllerOf(QStringLiteral("g1"))->state() ==
                        GoalSessionState::error);
        QCOMPARE(stage.fake().count("GET", QStringLiteral("/conversations/c2")), 1);
        QCOMPARE(stage.fake().count("GET", kState), 2);
        QVERIFY(!stage.canvas());
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(GoalSessionController::kLoadFailed)));
    }

    void reorderedGoalsKeepTheirConversations()
    {
        StrategizeStage stage;
        stage.fake().on("GET", kState,
                        QList<FakeService::Reply>{
                            goals("[{'goalId':'a','goalName':'A'},{'goalId':'b','goalName':'B'}]"),
                            goals("[{'goalId':'b','goalName':'B'},{'goalId':'a','goalName':'A',"
                                  "'sessionStatus':'skipped'}]")});
        stage.fake().on("POST", "/onboarding/strategize/a/start-session",
                        planJson("{'conversationId':'ca'}"));
        stage.fake().on("POST", "/onboarding/strategize/b/start-session",
                        planJson("{'conversationId':'cb'}"));
        stage.fake().on("POST", "/onboarding/strategize/a/skip", planJson("{}"));
        stage.host.serveConversation(QStringLiteral("ca"),
                                     Json::array({ChatEngineTest::userMessage("u", "hi")}));
        stage.host.serveConversation(QStringLiteral("cb"),
                                     Json::array({ChatEngineTest::userMessage("u", "hi")}));
        stage.open();
        QTRY_VERIFY(stage.canvas() && stage.canvas()->conversationId() == QStringLiteral("ca"));
        stage.page->tapDot(1);
        QTRY_VERIFY(stage.canvas() && stage.canvas()->conversationId() == QStringLiteral("cb"));
        // Skipping "a" reloads a list in another order: "b" stays with its own conversation.
        stage.page->tapDot(0);
        QTRY_VERIFY(stage.canvas() && stage.canvas()->conversationId() == QStringLiteral("ca"));
        stage.page->skipActive();
        QTRY_COMPARE(stage.page->goals().first().goalId, QStringLiteral("b"));
        QTRY_COMPARE(stage.page->activeIndex(), 0);
        QTRY_VERIFY(stage.canvas() && stage.canvas()->conversationId() == QStringLiteral("cb"));
        // Each controller keeps its own conversation.
        QCOMPARE(
            stage.page->controllerOf(QStringLiteral("a"))->conversationId().value_or(QString()),
            QStringLiteral("ca"));
        QCOMPARE(
            stage.page->controllerOf(QStringLiteral("b"))->conversationId().value_or(QString()),
            QStringLiteral("cb"));
    }

    void dotsAndLabel()
    {
        const QList<StrategizeGoalEntry> list = {
            StrategizeGoalEntry::fromJson(
                Json::parse(R"({"goalId":"a","goalName":"Plan","sessionStatus":"in_progress"})")),
            StrategizeGoalEntry::fromJson(Json::parse(
                R"({"goalId":"b","goalName":"Watch","category":"VIGILANCE","sessionStatus":"ratified"})")),
            StrategizeGoalEntry::fromJson(
                Json::parse(R"({"goalId":"c","goalName":"Later","sessionStatus":"skipped"})")),
            StrategizeGoalEntry::fromJson(Json::parse(R"({"goalId":"d","goalName":"Open"})"))};
        int tapped = -1;
        GoalDotsRow row(list, 1, [&tapped](int index) { tapped = index; });
        row.resize(400, 60);
        row.show();
        QCOMPARE(row.dots().size(), 4);
        QCOMPARE(row.dots().at(0)->toolTip(), QStringLiteral("Plan\nPlanning with you"));
        QCOMPARE(row.dots().at(3)->toolTip(), QStringLiteral("Open\nReady to plan"));
        // A vigilance goal's dot is larger.
        QVERIFY(row.dots().at(1)->width() > row.dots().at(0)->width());
        QTest::mouseClick(row.dots().at(2), Qt::LeftButton);
        QCOMPARE(tapped, 2);
        QCOMPARE(GoalStatusWords::tone(list.at(2)), ElegantTone::warning);
        ActiveGoalLabel open(list.at(0), [] {});
        QVERIFY(open.findChild<QWidget*>(QStringLiteral("active-goal-skip")));
        ActiveGoalLabel locked(list.at(1), [] {});
        QVERIFY(!locked.findChild<QWidget*>(QStringLiteral("active-goal-skip")));
        QTRY_VERIFY(planShows(&locked, QStringLiteral("Watch")));
    }

    void failedSkipIsShown()
    {
        StrategizeStage stage;
        ToastLog::clear();
        stage.fake().on("GET", kState, goals("[{'goalId':'g1','goalName':'Sell more'}]"));
        stage.fake().on("POST", "/onboarding/strategize/g1/start-session", planJson("{}", 503));
        stage.fake().on("POST", "/onboarding/strategize/g1/skip", planJson("{}", 500));
        stage.open();
        QTRY_VERIFY(stage.page->findChild<QWidget*>(QStringLiteral("strategize-fallback")));
        stage.page->skipActive();
        QTRY_COMPARE(stage.fake().count("GET", kState), 2);
        const auto shown = [] {
            const QList<ToastRecord> records = ToastLog::entries();
            return std::any_of(records.begin(), records.end(), [](const ToastRecord& r) {
                return r.title == QString::fromUtf8(OnboardingStrategizePage::kSkipFailed);
            });
        };
        QTRY_VERIFY(shown());
        QVERIFY(!stage.page->allResolved());
    }

    void noGoals()
    {
        StrategizeStage stage;
        stage.fake().on("GET", kState, goals("[]"));
        stage.open();
        QTRY_VERIFY(stage.page->findChild<QWidget*>(QStringLiteral("strategize-empty")));
        QVERIFY(!stage.continueButton()->isEnabled());
        QVERIFY(!planShows(stage.page.get(),
                           QStringLiteral("Finish planning or skip each goal to continue.")));
    }
};

KELD_TEST(TestOnboardingStrategizePage);
#include "tst_onboarding_strategize_page.moc"
