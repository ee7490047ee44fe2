#include "plan_steps_support.h"

#include "support/loopback_service_host.h"
#include "support/replies_read.h"
#include "support/overlay_window.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_connect_page.h"
#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/onboarding_http_override.h"
#include "services/platform/web_authenticator.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace ConnectStepsTest {

using Json = nlohmann::ordered_json;

const QString kConnectCommit = QStringLiteral("/onboarding/substep/connect/connect/commit");
const QString kConditionalCommit =
    QStringLiteral("/onboarding/substep/conditional-connect/pick/commit");

template <class Page> struct ConnectStage : PlanStepStage<Page> {
    ScriptedWebAuthenticator* auth = nullptr;

    ConnectStage()
    {
        auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
        auth = authenticator.get();
        WebAuthenticator::setInstance(std::move(authenticator));
        this->host.fake.on("POST", "/oauth/initiate-connection",
                           planJson("{'connectionToken':'t0k3n','redirectUrl':'/oauth/consent'}"));
        this->host.fake.on("GET", "/onboarding/state",
                           planJson("{'progress':{'completed':4,'total':9}}"));
        connections("[]", "[]");
    }
    ~ConnectStage()
    {
        this->page.reset();
        this->overlay.reset();
        WebAuthenticator::setInstance(nullptr);
    }

    void connections(const QByteArray& providers, const QByteArray& products)
    {
        this->host.fake.on("GET", "/oauth/connections", planJson("{'data':" + providers + "}"));
        this->host.fake.on("GET", "/oauth/product-connections",
                           planJson("{'data':" + products + "}"));
    }

    void open() { this->openAt(QStringLiteral("/onboarding/connect")); }
};

const QByteArray kPersona =
    "{'connections':[{'provider':'linkedin','requirement':'required','rationale':'Your posts'},"
    "{'provider':'instagram','requirement':{'atLeastOneOf':'social'}},{'provider':'twitter',"
    "'requirement':{'atLeastOneOf':'social'}},{'provider':'reddit','recommended':true},7]}";

} // namespace ConnectStepsTest

using namespace ConnectStepsTest;

class TestOnboardingConnectSteps final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    void connectHintsFollowTheRules_data()
    {
        QTest::addColumn<QByteArray>("providers");
        QTest::addColumn<QByteArray>("products");
        QTest::addColumn<QString>("hint");
        QTest::newRow("nothing") << QByteArray("[]") << QByteArray("[]")
                                 << "Connect the required account to continue.";
        QTest::newRow("required only")
            << QByteArray("[{'provider':'linkedin','connected':true}]") << QByteArray("[]")
            << "Connect at least one highlighted account to continue.";
        // Instagram counts only through its own product connection.
        QTest::newRow("facebook product is not instagram")
            << QByteArray("[{'provider':'linkedin','connected':true},{'provider':'instagram','"
                          "connected':true}]")
            << QByteArray("[{'product':'meta_facebook','connected':true}]")
            << "Connect at least one highlighted account to continue.";
        QTest::newRow("group met")
            << QByteArray("[{'provider':'linkedin','connected':true}]")
            << QByteArray("[{'product':'meta_instagram','connected':true}]") << QString();
    }

    void connectHintsFollowTheRules()
    {
        QFETCH(QByteArray, providers);
        QFETCH(QByteArray, products);
        QFETCH(QString, hint);
        ConnectStage<OnboardingConnectPage> stage;
        stage.host.fake.on("GET", "/onboarding/persona-connections", planJson(kPersona));
        stage.host.fake.on("POST", "/onboarding/scrape/trigger", planJson("{}"));
        stage.host.fake.on("GET", "/onboarding/linkedin/companies",
                           planJson("{'needsSelection':false}"));
        stage.connections(providers, products);
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingConnectPage::View::ready);
        QCOMPARE(stage.page->entries().size(), 4);
        // Without a role the persona read asks for "OTHER".
        QCOMPARE(stage.host.fake.requestsTo("GET", "/onboarding/persona-connections")
                     .first()
                     .query.toString(),
                 QStringLiteral("professionType=OTHER"));
        QCOMPARE(stage.page->canContinue(), hint.isEmpty());
        // The redrawn labels show one turn of the event loop after the page is ready.
        QTRY_COMPARE(planShows(stage.page.get(), QStringLiteral("continue.")), !hint.isEmpty());
        if (!hint.isEmpty()) {
            QCOMPARE(stage.page->continueHint(), hint);
            QTRY_VERIFY(planShows(stage.page.get(), hint));
            QVERIFY(!planShownButton(stage.page.get(), QStringLiteral("connect-continue"))
                         ->isEnabled());
        } else {
            // An account connected at opening starts the reading once.
            QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/scrape/trigger"), 1);
            stage.host.fake.on("POST", kConnectCommit, planJson("{}"));
            stage.page->onContinue();
            QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
            QCOMPARE(stage.sent(kConnectCommit),
                     QStringLiteral(
                         R"({"editedOutputs":{"selectedProviders":["linkedin","instagram"]}})"));
        }
    }

    void instagramConnectsThroughItsProduct()
    {
        ConnectStage<OnboardingConnectPage> stage;
        stage.host.fake.on(
            "GET", "/onboarding/persona-connections",
            planJson("{'connections':[{'provider':'instagram'},{'provider':'twitter'}]}"));
        stage.host.fake.on("POST", "/onboarding/scrape/trigger", planJson("{}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingConnectPage::View::ready);
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/scrape/trigger"), 0);
        stage.auth->answerWith(QUrlQuery(QStringLiteral("status=success&provider=facebook")));
        stage.connections("[{'provider':'facebook','connected':true}]",
                          "[{'product':'meta_instagram','connected':true}]");
        stage.page->handleConnect(QStringLiteral("instagram"));
        QTRY_VERIFY(stage.page->justConnected().has_value());
        const Json sent =
            stage.host.fake.requestsTo("POST", "/oauth/initiate-connection").first().json();
        QCOMPARE(sent.at("provider").get<std::string>(), std::string("facebook"));
        QCOMPARE(sent.at("product").get<std::string>(), std::string("meta_facebook"));
        QVERIFY(stage.page->isConnected(QStringLiteral("instagram")));
        QVERIFY(!stage.page->connectingProvider());
        // The reading starts on the success, without waiting for it.
        QTRY_COMPARE(stage.host.fake.count("POST", "/onboarding/scrape/trigger"), 1);
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingConnectPage::kReadingPosts)));
        QCOMPARE(stage.scheduler.countOf(OnboardingConnectPage::kJustConnectedFor), 1);
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingConnectPage::kJustConnectedFor));
        QVERIFY(!stage.page->justConnected());
        QTRY_VERIFY(
            !planShows(stage.page.get(), QString::fromUtf8(OnboardingConnectPage::kReadingPosts)));
        QVERIFY(planToasts().isEmpty());
    }

    void connectFailuresAndCancel_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << QString() << QString();
        QTest::newRow("refused with message") << false << "status=error&message=Not%20allowed"
                                              << "Not allowed";
        QTest::newRow("refused without") << false << "status=error"
                                         << "Unknown result";
        QTest::newRow("sign-in failed") << false << QString() << "Couldn't connect. Try again.";
    }

    void connectFailuresAndCancel()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, query);
        QFETCH(QString, message);
        ConnectStage<OnboardingConnectPage> stage;
        stage.host.fake.on("GET", "/onboarding/persona-connections",
                           planJson("{'connections':[{'provider':'twitter'}]}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingConnectPage::View::ready);
        if (cancelled) {
            stage.auth->failWith(WebAuthenticationError::Reason::cancelled);
        } else if (query.isEmpty()) {
            stage.host.fake.on("POST", "/oauth/initiate-connection", planJson("{}", 500));
        } else {
            stage.auth->answerWith(QUrlQuery(query));
        }
        stage.page->handleConnect(QStringLiteral("twitter"));
        QVERIFY(stage.page->connectingProvider().has_value());
        QTRY_VERIFY(!stage.page->connectingProvider());
        QTRY_COMPARE(planToasts(), message);
        QVERIFY(planShownButton(stage.page.get(), QStringLiteral("connect-action"))->isEnabled());
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/scrape/trigger"), 0);
    }

    // During a demonstration Connect sends nothing anywhere: it fails as the demonstration's
    // unlisted requests do, the user reads the connect failure, and the consent page never opens.
    void demonstrationConnectSendsNothing()
    {
        ConnectStage<OnboardingConnectPage> stage;
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true, 1);
        const auto ended = qScopeGuard([] { OnboardingHttpOverride::clear(); });
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingConnectPage::View::ready);
        stage.auth->answerWith(QUrlQuery(QStringLiteral("status=success&provider=twitter")));
        stage.page->handleConnect(QStringLiteral("twitter"));
        QTRY_VERIFY(!stage.page->connectingProvider());
        QTRY_COMPARE(planToasts(), QStringLiteral("Couldn't connect. Try again."));
        QVERIFY(stage.host.fake.requests().isEmpty());
    }

    void connectSkipBackAndEmpty()
    {
        {
            // Skip commits an empty list as skipped even with an account connected.
            ConnectStage<OnboardingConnectPage> stage;
            stage.host.fake.on("GET", "/onboarding/persona-connections",
                               planJson("{'connections':[{'provider':'twitter'}]}"));
            stage.host.fake.on("POST", "/onboarding/scrape/trigger", planJson("{}"));
            stage.connections("[{'provider':'twitter','connected':true}]", "[]");
            stage.host.fake.on("POST", kConnectCommit,
                               QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
            stage.open();
            QTRY_COMPARE(stage.page->view(), OnboardingConnectPage::View::ready);
            stage.page->onSkip();
            // A failed skip says so and stays.
            QTRY_VERIFY(
                planToasts().contains(QString::fromUtf8(OnboardingConnectPage::kSaveFailed)));
            QTRY_VERIFY(!stage.page->isCommitting());
            QVERIFY(stage.routes.isEmpty());
            stage.page->onSkip();
            QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
            QCOMPARE(
                stage.sent(kConnectCommit, 1),
                QStringLiteral(R"({"editedOutputs":{"selectedProviders":[],"skipped":true}})"));
        }
        const QList<std::pair<FakeService::Reply, QString>> backs{
            {FakeService::Reply::empty(204), QStringLiteral("/onboarding/persona-pick")},
            {planJson("{'ok':true}"), QStringLiteral("/onboarding/walker")},
            {planJson("{}", 500), QString()},
        };
        for (const auto& [reply, route] : backs) {
            ToastLog::clear();
            ConnectStage<OnboardingConnectPage> stage;
            stage.host.fake.on("GET", "/onboarding/persona-connections",
                               planJson("{'connections':[]}"));
            stage.host.fake.on("POST", "/onboarding/walker/back", reply);
            stage.host.fake.on("POST", kConnectCommit, planJson("{}"));
            stage.open();
            QTRY_COMPARE(stage.page->view(), OnboardingConnectPage::View::empty);
            QTRY_VERIFY(
                planShows(stage.page.get(), QStringLiteral("Nothing to connect right now.")));
            stage.page->goBack();
            stage.page->goBack();
            if (route.isEmpty()) {
                QTRY_VERIFY(
                    planToasts().contains(QString::fromUtf8(OnboardingConnectPage::kBackFailed)));
                QVERIFY(stage.routes.isEmpty());
                // "Keep going" commits the skip.
                QTest::mouseClick(
                    planShownButton(stage.page.get(), QStringLiteral("connect-keep-going")),
                    Qt::LeftButton);
                QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
                QCOMPARE(
                    stage.sent(kConnectCommit),
                    QStringLiteral(R"({"editedOutputs":{"selectedProviders":[],"skipped":true}})"));
            } else {
                QTRY_COMPARE(stage.routes, QStringList{route});
                QCOMPARE(stage.host.fake.count("POST", "/onboarding/walker/back"), 1);
            }
        }
    }

    void connectLinkedInPage()
    {
        ConnectStage<OnboardingConnectPage> stage;
        stage.host.fake.on(
            "GET", "/onboarding/persona-connections",
            planJson("{'connections':[{'provider':'linkedin'},{'provider':'twitter'}]}"));
        stage.host.fake.on("POST", "/onboarding/scrape/trigger", planJson("{}"));
        stage.connections("[{'provider':'linkedin','connected':true}]", "[]");
        stage.host.fake.on(
            "GET", "/onboarding/linkedin/companies",
            planJson(
                "{'needsSelection':true,'target':'nomatch','options':[{'slug':'me','displayName':"
                "'Ada Lovelace'},{'slug':'acme','displayName':'Acme Ltd','isCompany':true}]}"));
        stage.host.fake.on("POST", "/onboarding/linkedin/select-company",
                           QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
        stage.open();
        QTRY_VERIFY(stage.page->companyChoiceNeeded());
        QVERIFY(!stage.page->canContinue());
        QCOMPARE(stage.page->continueHint(),
                 QStringLiteral("Choose which LinkedIn page I should read."));
        stage.page->selectCompany(QStringLiteral("acme"));
        stage.page->confirmCompany();
        QTRY_VERIFY(planShows(stage.page.get(),
                              QString::fromUtf8(OnboardingConnectPage::kCompanySaveFailed)));
        stage.page->confirmCompany();
        QTRY_VERIFY(stage.page->companyConfirmed());
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("I'll read Acme Ltd.")));
        QCOMPARE(stage.host.fake.requestsTo("POST", "/onboarding/linkedin/select-company")
                     .last()
                     .json()
                     .dump(),
                 std::string(R"({"slug":"acme"})"));
        QVERIFY(stage.page->canContinue());
    }

    // ---- conditional connect --------------------------------------------------------------------

    void conditionalNoGapsCommitsOnce()
    {
        for (const bool fails : {false, true}) {
            ConnectStage<OnboardingConditionalConnectPage> stage;
            stage.host.fake.on(
                "GET", "/onboarding/state",
                planJson("{'currentSubstep':{'moduleId':'conditional-connect','substepId':'pick',"
                         "'config':{'gaps':[]}},'progress':{'completed':4,'total':9}}"));
            stage.host.fake.on("POST", kConditionalCommit,
                               fails ? planJson("{}", 500) : planJson("{}"));
            stage.open();
            QTRY_COMPARE(stage.host.fake.count("POST", kConditionalCommit), 1);
            QCOMPARE(
                stage.sent(kConditionalCommit),
                QStringLiteral(R"({"editedOutputs":{"selectedProviders":[],"skipped":false}})"));
            if (!fails) {
                QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
                continue;
            }
            // A failed empty commit stays with Retry instead of going round the walker.
            QTRY_COMPARE(stage.page->view(), OnboardingConditionalConnectPage::View::emptyFailed);
            QTRY_VERIFY(
                planShows(stage.page.get(),
                          QString::fromUtf8(OnboardingConditionalConnectPage::kEmptyCommitFailed)));
            QVERIFY(TestAwait::repliesRead(stage.host.fake));
            QCOMPARE(stage.host.fake.count("POST", kConditionalCommit), 1);
            QVERIFY(stage.routes.isEmpty());
            stage.host.fake.on("POST", kConditionalCommit, planJson("{}"));
            QTest::mouseClick(planShownButton(stage.page.get(), QStringLiteral("step-retry")),
                              Qt::LeftButton);
            QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
            // One more commit for the one Retry.
            QCOMPARE(stage.host.fake.count("POST", kConditionalCommit), 2);
        }
    }

    void conditionalGapsCoverageAndChips()
    {
        ConnectStage<OnboardingConditionalConnectPage> stage;
        stage.host.fake.on(
            "GET", "/onboarding/state",
            planJson("{'currentSubstep':{'moduleId':'conditional-connect','substepId':'pick','"
                     "config':{'gaps':["
                     "{'provider':'google_workspace','satisfyGroup':'mail','achievementTypes':['"
                     "grow-audience',"
                     "'win_back',3,'third']},{'provider':'microsoft','satisfyGroup':'mail'},{'"
                     "provider':'hubspot',"
                     "'displayName':'HubSpot'},{'mode':'assisted','category':'erp','requested':"
                     "true},{'mode':"
                     "'assisted','category':'pos'},'x']}},'progress':{'completed':4,'total':9}}"));
        stage.connections("[{'provider':'microsoft','connected':true}]", "[]");
        stage.host.fake.on("POST", kConditionalCommit, planJson("{}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingConditionalConnectPage::View::ready);
        QCOMPARE(stage.page->gaps().size(), 5);
        QCOMPARE(stage.page->gaps().first().achievementTypes,
                 (QStringList{"grow-audience", "win_back", "third"}));
        QVERIFY(stage.page->isCovered(stage.page->gaps().at(0)));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Covered")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Grow audience")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Win back")));
        QVERIFY(!planShows(stage.page.get(), QStringLiteral("Third")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("On it")));
        QTRY_VERIFY(planShows(stage.page.get(),
                              QStringLiteral("A specialist will reach out within a day or two.")));
        // HubSpot is still missing.
        QVERIFY(!stage.page->allGapsSatisfied());
        stage.auth->answerWith(QUrlQuery(QStringLiteral("status=success")));
        stage.connections(
            "[{'provider':'microsoft','connected':true},{'provider':'hubspot','connected':true}]",
            "[]");
        stage.page->handleConnect(QStringLiteral("hubspot"));
        QTRY_VERIFY(stage.page->allGapsSatisfied());
        QTRY_VERIFY(!stage.page->connectingProvider());
        QCOMPARE(stage.host.fake.requestsTo("POST", "/oauth/initiate-connection")
                     .first()
                     .json()
                     .contains("product"),
                 false);
        stage.page->onContinue();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(
            stage.sent(kConditionalCommit),
            QStringLiteral(
                R"({"editedOutputs":{"selectedProviders":["microsoft","hubspot"],"skipped":false}})"));
        QCOMPARE(stage.host.fake.count("POST", "/onboarding/scrape/trigger"), 0);
    }

    void conditionalAssistedOnlyAndRefresh()
    {
        ConnectStage<OnboardingConditionalConnectPage> stage;
        stage.host.fake.on("GET", "/onboarding/state",
                           planJson("{'currentSubstep':{'moduleId':'conditional-connect','"
                                    "substepId':'pick','config':{'gaps':["
                                    "{'mode':'assisted','category':'crm'},{'provider':'slack'}]}},'"
                                    "progress':{'completed':4,'total':9}}"));
        stage.host.fake.on("POST", kConditionalCommit,
                           QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingConditionalConnectPage::View::ready);
        QVERIFY(!stage.page->allGapsSatisfied());
        // The sign-in finished in the browser shows up when the app comes back.
        stage.connections("[{'provider':'slack','connected':true}]", "[]");
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_VERIFY(stage.page->allGapsSatisfied());
        stage.page->onSkip();
        QTRY_VERIFY(planToasts().contains(
            QString::fromUtf8(OnboardingConditionalConnectPage::kSaveFailed)));
        QTRY_VERIFY(!stage.page->isCommitting());
        stage.page->onSkip();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(
            stage.sent(kConditionalCommit, 1),
            QStringLiteral(R"({"editedOutputs":{"selectedProviders":["slack"],"skipped":true}})"));
    }

    void connectChromeLabels()
    {
        QCOMPARE(OnboardingConnectChrome::label(QStringLiteral("twitter")), QStringLiteral("X"));
        QCOMPARE(OnboardingConnectChrome::label(QStringLiteral("linkedinCommunity")),
                 QStringLiteral("LinkedIn Community"));
        QCOMPARE(OnboardingConnectChrome::label(QStringLiteral("hubspot")),
                 QStringLiteral("Hubspot"));
        QCOMPARE(OnboardingConnectChrome::label(QString()), QStringLiteral("Account"));
        QCOMPARE(OnboardingConnectChrome::achievementLabel(QStringLiteral("grow-audience")),
                 QStringLiteral("Grow audience"));
        QVERIFY(!OnboardingOAuthTarget::of(QStringLiteral("facebook")));
        QCOMPARE(OnboardingOAuthTarget::of(QStringLiteral("youtube"))->product,
                 QStringLiteral("google_youtube"));
    }
};

KELD_TEST(TestOnboardingConnectSteps);
#include "tst_onboarding_connect_steps.moc"
