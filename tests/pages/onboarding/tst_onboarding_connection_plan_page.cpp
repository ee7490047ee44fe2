#include "plan_steps_support.h"

#include "support/loopback_service_host.h"
#include "support/replies_read.h"
#include "support/overlay_window.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "config/brand_config.h"
#include "pages/onboarding/onboarding_connection_plan_page.h"
#include "pages/settings/connectors/google_play_console_setup_page.h"
#include "services/platform/web_authenticator.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/toast_log.h"
#include "widgets/onboarding/connection_plan_rows.h"

#include <QGuiApplication>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

// Needed A, razorpay, B (also connected), zoho_books; optional C; an assisted row.
const QByteArray kConnectionPlan =
    "{'data':{'buckets':{'connected':[{'provider':'B','displayName':'Bee'}],'needed':[{'provider':"
    "'A','displayName':'Aye','forGoalIds':['g1']},{'provider':'razorpay','displayName':'Razorpay'},"
    "{'provider':'B','displayName':'Bee'},{'provider':'zoho_books','displayName':'Zoho Books'}],"
    "'optional':[{'provider':'C','displayName':'Sea','connectVia':{'provider':'google','product':"
    "'gmail'}},{'provider':'assisted:erp','displayName':'Your ERP','assisted':true},{'provider':"
    "'google_play_console','displayName':'Play Console','setupRoute':'/x'}]}}}";

struct ConnectionStage {
    LoopbackServiceHost host;
    PlanStepScheduler scheduler;
    QStringList routes;
    ScriptedWebAuthenticator* auth = nullptr;
    std::unique_ptr<OverlayHost> overlay;
    QPointer<OnboardingConnectionPlanPage> page;

    ConnectionStage()
    {
        auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
        auth = authenticator.get();
        WebAuthenticator::setInstance(std::move(authenticator));
        host.fake.on("GET", "/goals", planJson("{'data':[{'id':'g1','name':'Grow'}]}"));
        host.fake.on("POST", "/oauth/initiate-connection",
                     planJson("{'connectionToken':'t0k3n','redirectUrl':'/oauth/consent'}"));
    }
    ~ConnectionStage()
    {
        overlay.reset();
        WebAuthenticator::setInstance(nullptr);
    }

    void open(const QString& path)
    {
        OnboardingConnectionPlanPage::Params params;
        params.controller = planStepController<OnboardingConnectionPlanPage>(path, &scheduler);
        params.go = [this](const QString& route) { routes.append(route); };
        page = new OnboardingConnectionPlanPage(std::move(params));
        overlay.reset(openOverlayWindow(page, QSize(1000, 1100)));
    }

    [[nodiscard]] int planReads() const
    {
        return host.fake.count("GET", "/onboarding/connection-plan");
    }

    [[nodiscard]] const ConnectionPlanRow& row(const QString& provider) const
    {
        for (const QList<ConnectionPlanRow>* bucket :
             {&page->plan()->needed, &page->plan()->optional}) {
            for (const ConnectionPlanRow& candidate : *bucket) {
                if (candidate.provider == provider) {
                    return candidate;
                }
            }
        }
        return page->plan()->needed.first();
    }
};

// The buttons named `name` on screen (a redraw leaves the old ones hidden until deleted).
QList<PrimaryButton*> shownButtons(QWidget* root, const QString& name)
{
    QList<PrimaryButton*> shown;
    for (PrimaryButton* button : root->findChildren<PrimaryButton*>(name)) {
        if (planOnScreen(button, root)) {
            shown.append(button);
        }
    }
    return shown;
}

void answerCallback(ScriptedWebAuthenticator& auth, const QString& query)
{
    auth.answerWith(QUrlQuery(query));
}

} // namespace

class TestOnboardingConnectionPlanPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    void displayRowsAndGlyphs()
    {
        const auto row = [](const char* provider) {
            ConnectionPlanRow r;
            r.provider = QString::fromLatin1(provider);
            return r;
        };
        const QList<ConnectionPlanRows::DisplayRow> rows = ConnectionPlanRows::buildDisplayRows(
            {row("a"), row("razorpay"), row("b"), row("zoho_books")});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).row.provider, QStringLiteral("a"));
        QCOMPARE(rows.at(1).row.provider, QStringLiteral("b"));
        QVERIFY(rows.at(2).isBillingCombo);
        QCOMPARE(rows.at(2).billingRows.at(0).provider, QStringLiteral("razorpay"));
        const QList<ConnectionPlanRows::DisplayRow> single =
            ConnectionPlanRows::buildDisplayRows({row("razorpay")});
        QCOMPARE(single.size(), 1);
        QVERIFY(!single.first().isBillingCombo);

        QCOMPARE(ProviderGlyph::chromeOf(QStringLiteral("LinkedIn")).svgAsset,
                 QStringLiteral("assets/icons/linkedin.svg"));
        const ProviderGlyph::Chrome unknown = ProviderGlyph::chromeOf(QStringLiteral("nope"));
        QVERIFY(!unknown.color && !unknown.hasIcon && unknown.svgAsset.isEmpty());
        QVERIFY(ProviderGlyph::chromeOf(QStringLiteral("assisted:erp")).hasIcon);
        // A service the client has no mark for still draws one in the middle of its tile.
        ProviderGlyph glyph(QStringLiteral("nope"));
        glyph.resize(glyph.sizeHint());
        const QImage shot = glyph.grab().toImage();
        const QRect middle(shot.width() / 3, shot.height() / 3, shot.width() / 3,
                           shot.height() / 3);
        QSet<QRgb> inks;
        for (int y = middle.top(); y <= middle.bottom(); ++y) {
            for (int x = middle.left(); x <= middle.right(); ++x) {
                inks.insert(shot.pixel(x, y));
            }
        }
        QVERIFY2(inks.size() > 1, "the tile of an unknown service is empty");

        QCOMPARE(OnboardingConnectionPlanPage::headerLine(1),
                 QStringLiteral("You picked 1 goal. Here's what I need to work on them."));
        QCOMPARE(OnboardingConnectionPlanPage::headerLine(0),
                 QStringLiteral("You picked 0 goals. Here's what I need to work on them."));
    }

    void noGoals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("back");
        QTest::newRow("onboarding") << "/onboarding/connection-plan" << true;
        QTest::newRow("preview") << "/_dev/connection-plan" << false;
    }

    void noGoals()
    {
        QFETCH(QString, path);
        QFETCH(bool, back);
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan", planJson("{}", 409));
        stage.open(path);
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::noGoals);
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Pick your goals first")));
        QVERIFY(!stage.page->findChild<PrimaryButton*>(QStringLiteral("connection-continue")));
        PageBackButton* button = stage.page->shell()->topBar()->backButton();
        QCOMPARE(button && button->isVisibleTo(stage.page), back);
    }

    // The acknowledgement names the needed and optional rows left unconnected, and the billing
    // choice when one was made; "Noted." and, under "/onboarding/", the walker 600 ms later.
    void continueAcknowledges_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("none");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("skipped") << "/onboarding/connection-plan" << false
                                 << QByteArray(
                                        "{'skippedProviders':['A','razorpay','zoho_books','C',"
                                        "'assisted:erp','google_play_console']}")
                                 << QStringList{"/onboarding/walker"};
        QTest::newRow("billing none, preview stays")
            << "/_dev/connection-plan" << true
            << QByteArray("{'skippedProviders':['A','razorpay','zoho_books','C','assisted:erp',"
                          "'google_play_console'],'choices':{'billing':'none'}}")
            << QStringList{};
    }

    void continueAcknowledges()
    {
        QFETCH(QString, path);
        QFETCH(bool, none);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, routes);
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan", planJson(kConnectionPlan));
        stage.host.fake.on("POST", "/onboarding/connection-plan/ack",
                           planJson("{'data':{'ackedAt':'t'}}"));
        stage.open(path);
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Razorpay or Zoho Books")));
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Grow")));
        if (none) {
            stage.page->chooseBilling(QStringLiteral("none"));
            QTRY_VERIFY(planShows(stage.page, QString::fromUtf8(BillingComboRow::kNoneLine)));
        }
        auto* button = stage.page->findChild<PrimaryButton*>(QStringLiteral("connection-continue"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::confirmed);
        QCOMPARE(stage.host.fake.requestsTo("POST", "/onboarding/connection-plan/ack").first().body,
                 planQ(body));
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Noted.")));
        QCOMPARE(stage.scheduler.delays(), QList<qint64>{600});
        QVERIFY(stage.routes.isEmpty());
        QVERIFY(stage.scheduler.fireNext());
        QCOMPARE(stage.routes, routes);
        // A second Continue sends nothing.
        stage.page->onContinue();
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/connection-plan/ack"), 1);
    }

    void ackFailureKeepsThePage()
    {
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan", planJson(kConnectionPlan));
        stage.host.fake.on("POST", "/onboarding/connection-plan/ack", planJson("{}", 500));
        stage.open(QStringLiteral("/onboarding/connection-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        stage.page->onContinue();
        QTRY_VERIFY(shownToastTitles().contains(
            QString::fromUtf8(OnboardingConnectionPlanPage::kAckFailed)));
        QVERIFY(!stage.page->isSaving());
        QCOMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        QVERIFY(stage.scheduler.delays().isEmpty());
    }

    // The browser connect's outcomes: a closed window is silent and reloads nothing; an error
    // shows its message; a "success" waits for the reload to move the row.
    void connectOutcomes_data()
    {
        QTest::addColumn<QString>("callback"); // empty: the user closes the window
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("ownFlow");
        const QString failed = QString::fromUtf8(OnboardingConnectionPlanPage::kConnectFailed);
        QTest::newRow("cancelled") << QString() << QString() << 1 << true;
        QTest::newRow("error with message") << "status=error&message=Denied"
                                            << "Denied" << 2 << true;
        // The connect flow names an error without a message "Unknown result".
        QTest::newRow("error without message") << "status=error"
                                               << "Unknown result" << 2 << true;
        QTest::newRow("success") << "status=success" << QString() << 2 << true;
        // A callback that is not the answer to this flow (no state) is refused.
        QTest::newRow("foreign success") << "status=success" << failed << 1 << false;
    }

    void connectOutcomes()
    {
        QFETCH(QString, callback);
        QFETCH(QString, toast);
        QFETCH(int, reads);
        QFETCH(bool, ownFlow);
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan", planJson(kConnectionPlan));
        if (callback.isEmpty()) {
            stage.auth->failWith(WebAuthenticationError::Reason::cancelled);
        } else if (ownFlow) {
            answerCallback(*stage.auth, callback);
        } else {
            stage.auth->answerWith(QUrlQuery(callback), std::nullopt);
        }
        stage.open(QStringLiteral("/onboarding/connection-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        stage.page->handleConnect(stage.row(QStringLiteral("A")));
        QCOMPARE(stage.page->connectingProvider().value_or(QString()), QStringLiteral("A"));
        // One connect at a time: a second press does nothing, every other Connect is disabled.
        stage.page->handleConnect(stage.row(QStringLiteral("C")));
        QTRY_VERIFY(stage.page->findChild<QWidget*>(QStringLiteral("connection-spinner")));
        QTRY_VERIFY(!shownButtons(stage.page, QStringLiteral("connection-connect")).isEmpty());
        for (PrimaryButton* button :
             shownButtons(stage.page, QStringLiteral("connection-connect"))) {
            QVERIFY(!button->isEnabled());
        }
        QTRY_VERIFY(!stage.page->connectingProvider());
        QTRY_COMPARE(stage.planReads(), reads);
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QCOMPARE(stage.planReads(), reads);
        QCOMPARE(stage.host.fake.count("POST", "/oauth/initiate-connection"), 1);
        QCOMPARE(stage.host.fake.requestsTo("POST", "/oauth/initiate-connection")
                     .first()
                     .json()
                     .at("provider")
                     .get<std::string>(),
                 std::string("A"));
        if (toast.isEmpty()) {
            QVERIFY(shownToastTitles().isEmpty());
        } else {
            QTRY_COMPARE(shownToastTitles(), QStringList{toast});
        }
        // The reload still lists A as needed: it stays unconnected whatever the callback said.
        QTRY_VERIFY(!shownButtons(stage.page, QStringLiteral("connection-connect")).isEmpty());
        QCOMPARE(stage.page->plan()->connected.size(), 1);
    }

    // connectVia names the connection to make; the row's own provider drives its spinner.
    void connectViaIsUsed()
    {
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan", planJson(kConnectionPlan));
        answerCallback(*stage.auth, QStringLiteral("status=success"));
        stage.open(QStringLiteral("/onboarding/connection-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        stage.page->handleConnect(stage.row(QStringLiteral("C")));
        QCOMPARE(stage.page->connectingProvider().value_or(QString()), QStringLiteral("C"));
        QTRY_COMPARE(stage.host.fake.count("POST", "/oauth/initiate-connection"), 1);
        const nlohmann::ordered_json sent =
            stage.host.fake.requestsTo("POST", "/oauth/initiate-connection").first().json();
        QCOMPARE(sent.at("provider").get<std::string>(), std::string("google"));
        QCOMPARE(sent.at("product").get<std::string>(), std::string("gmail"));
        QTRY_COMPARE(stage.planReads(), 2);
    }

    // A billing choice whose connect did not go through loses its mark; "none" stays.
    void billingChoice()
    {
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan", planJson(kConnectionPlan));
        stage.auth->failWith(WebAuthenticationError::Reason::cancelled);
        stage.open(QStringLiteral("/onboarding/connection-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        stage.page->chooseBilling(QStringLiteral("razorpay"));
        QCOMPARE(stage.page->billingChoice().value_or(QString()), QStringLiteral("razorpay"));
        QCOMPARE(stage.page->connectingProvider().value_or(QString()), QStringLiteral("razorpay"));
        QTRY_VERIFY(!stage.page->connectingProvider());
        QVERIFY(!stage.page->billingChoice());
        QTRY_COMPARE(shownButtons(stage.page, QStringLiteral("connection-choose")).size(), 1);
        stage.page->chooseBilling(QStringLiteral("none"));
        QCOMPARE(stage.page->billingChoice().value_or(QString()), QStringLiteral("none"));
        QTRY_VERIFY(planShows(stage.page, QStringLiteral("Skipped")));
        QVERIFY(shownButtons(stage.page, QStringLiteral("connection-choose")).isEmpty());
    }

    void assistedRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("onIt");
        QTest::newRow("sent") << 200 << true;
        QTest::newRow("failed shows no On it") << 500 << false;
    }

    void assistedRequest()
    {
        QFETCH(int, status);
        QFETCH(bool, onIt);
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan", planJson(kConnectionPlan));
        stage.host.fake.on("POST", "/onboarding/assisted-connect",
                           planJson("{'requested':true}", status));
        stage.open(QStringLiteral("/onboarding/connection-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        auto* ask = stage.page->findChild<PrimaryButton*>(QStringLiteral("connection-ask"));
        QVERIFY(ask);
        QTest::mouseClick(ask, Qt::LeftButton);
        QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/assisted-connect"), 1);
        QCOMPARE(stage.host.fake.requestsTo("POST", "/onboarding/assisted-connect").first().body,
                 planQ("{'category':'erp'}"));
        // Its answer, once the page has read it.
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QTRY_COMPARE(stage.page->requestedCategories().contains(QStringLiteral("erp")), onIt);
        QTRY_COMPARE(planShows(stage.page, QStringLiteral("On it.")), onIt);
    }

    // Back in the foreground: one plan read; a failed refresh keeps the plan shown.
    void foregroundRefreshes()
    {
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan",
                           QList<FakeService::Reply>{planJson(kConnectionPlan),
                                                     planJson(kConnectionPlan),
                                                     planJson("{}", 500)});
        stage.open(QStringLiteral("/onboarding/connection-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        const int before = stage.planReads();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(stage.planReads(), before + 1);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(stage.planReads(), before + 2);
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QCOMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        QVERIFY(stage.page->plan());
    }

    // A row with its own setup page opens it over the step; closing it reloads the plan.
    void setupPageThenRefresh()
    {
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan", planJson(kConnectionPlan));
        stage.open(QStringLiteral("/onboarding/connection-plan"));
        QVERIFY(stage.overlay);
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        stage.page->handleConnect(stage.row(QStringLiteral("google_play_console")));
        QVERIFY(!stage.page->connectingProvider());
        QPointer<GooglePlayConsoleSetupPage> setup;
        QTRY_VERIFY((setup = stage.overlay->findChild<GooglePlayConsoleSetupPage*>()));
        QCOMPARE(stage.planReads(), 1);
        SetupWizardFrame::popRoute(setup);
        QTRY_COMPARE(stage.planReads(), 2);
        QTRY_VERIFY(!setup);
        QVERIFY(stage.host.fake.requestsTo("POST", "/oauth/initiate-connection").isEmpty());
    }

    // A first load whose goals list fails shows the error card; "Try again" loads both again.
    void loadFailure()
    {
        ConnectionStage stage;
        stage.host.fake.on("GET", "/onboarding/connection-plan", planJson(kConnectionPlan));
        stage.host.fake.on(
            "GET", "/goals",
            QList<FakeService::Reply>{planJson("{}", 500),
                                      planJson("{'data':[{'id':'g1','name':'Grow'}]}")});
        stage.open(QStringLiteral("/onboarding/connection-plan"));
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::loadFailed);
        QTRY_VERIFY(
            planShows(stage.page, QStringLiteral("I had trouble loading your access list.")));
        stage.page->bootstrap();
        QTRY_COMPARE(stage.page->view(), OnboardingConnectionPlanPage::View::content);
        QCOMPARE(stage.page->goalNames().value(QStringLiteral("g1")), QStringLiteral("Grow"));
    }
};

KELD_TEST(TestOnboardingConnectionPlanPage);
#include "tst_onboarding_connection_plan_page.moc"
