#include "plan_steps_support.h"

#include "support/loopback_service_host.h"
#include "support/replies_read.h"
#include "support/dialog_wait.h"
#include "support/overlay_window.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_registry.h"

#include "../../services/event_waits.h"
#include "../../theme/animation_clock.h"

#include "pages/onboarding/onboarding_important_dates_page.h"
#include "pages/onboarding/onboarding_subjects_page.h"
#include "services/platform/web_authenticator.h"
#include "theme/motion.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace SubjectsDatesTest {

using Json = nlohmann::ordered_json;

const QString kSubjectsCommit = QStringLiteral("/onboarding/substep/subjects/pick/commit");
const QString kDatesCommit = QStringLiteral("/onboarding/substep/important-dates/confirm/commit");

template <class Page> struct SubjectsStage : PlanStepStage<Page> {
    SubjectsStage()
    {
        this->host.fake.on("GET", "/oauth/connections", planJson("{'data':[]}"));
        this->host.fake.on("GET", "/oauth/product-connections", planJson("{'data':[]}"));
    }

    void state(const QString& module, const QByteArray& config)
    {
        this->host.fake.on("GET", "/onboarding/state",
                           planJson("{'currentSubstep':{'moduleId':'" + module.toUtf8() +
                                    "','substepId':'s','config':" + config +
                                    "},'progress':{'completed':5,'total':9}}"));
    }

    void open() { this->openAt(QStringLiteral("/onboarding/step")); }
};

const QByteArray kSubjects =
    "{'title':'Watch "
    "list','subjectProposals':[{'id':'rev','label':'Reviews','category':'reputation',"
    "'description':'  What people say  '},{'id':'cash','label':'Cash "
    "flow','category':'money','connectors':"
    "[{'slug':'zoho_books','label':'Zoho "
    "Books','integrated':true},5]},{'id':'press','label':'Press',"
    "'watchNote':'I read the news for "
    "you.'},4],'catalogOptions':[{'id':'weather','label':'Weather'}]}";

const QByteArray kConnectorSubjects =
    "{'subjectProposals':[{'id':'cash','label':'Cash "
    "flow','category':'money','connectors':[{'slug':"
    "'zoho_books','label':'Zoho "
    "Books','integrated':true},{'slug':'instagram','integrated':true},{'slug':"
    "'tally','label':'Tally'},{'slug':'odoo','integrated':true}]},{'id':'sales','label':'Sales',"
    "'connectors':[{'slug':'zoho_books','integrated':true}]}]}";

// The shown dialog's field gets `text`, then the dialog's button `name` is pressed.
void answerDialog(QWidget* page, const QString& text, const QString& name)
{
    ElegantDialogSurface* surface = waitForShownDialog(page->window());
    QVERIFY(surface);
    if (!text.isEmpty()) {
        auto* field = surface->findChild<ElegantTextField*>(QStringLiteral("subject-fde-tool"));
        QVERIFY(field);
        QTest::keyClicks(field->editor(), text);
    }
    auto* button = surface->findChild<QWidget*>(name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The angle the chevron of the subject card named `label` stands at now, or -1 without one.
double subjectChevronAngle(QWidget* page, const QString& label)
{
    // The drawing shown now: those of a drawing before wait to be deleted, hidden.
    for (QWidget* button : page->findChildren<QWidget*>(QStringLiteral("subject-chevron"))) {
        if (button->isVisibleTo(page) &&
            button->accessibleName().endsWith(QStringLiteral(" of ") + label)) {
            for (QObject* child : button->children()) {
                if (qstrcmp(child->metaObject()->className(), "TurningChevron") == 0) {
                    return child->property("angle").toDouble();
                }
            }
        }
    }
    return -1;
}

// The opacity `widget` is drawn at through the fades of it and its parents.
double drawnOpacity(QWidget* widget)
{
    double opacity = 1;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect())) {
            opacity *= effect->opacity();
        }
    }
    return opacity;
}

} // namespace SubjectsDatesTest

using namespace SubjectsDatesTest;

class TestOnboardingSubjectsDates final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }
    void cleanup() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }

    // Opening a subject turns its chevron upside down and fades its detail in, over time; a
    // redraw while it is open neither turns nor fades again; with less motion both land at once.
    void subjectDetailOpensOverTime()
    {
        AnimationClock::Driver clock;
        clock.take();
        SubjectsStage<OnboardingSubjectsPage> stage;
        stage.state(QStringLiteral("subjects"), kSubjects);
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        EventWaits::runQueued();
        QCOMPARE(subjectChevronAngle(stage.page.get(), QStringLiteral("Press")), 0.0);
        stage.page->toggleExpanded(QStringLiteral("press"));
        EventWaits::runQueued();
        clock.jump(75);
        const auto note = [&stage]() -> QWidget* {
            for (QWidget* w :
                 stage.page->findChildren<QWidget*>(QStringLiteral("subject-watch-note"))) {
                if (w->isVisibleTo(stage.page.get())) {
                    return w;
                }
            }
            return nullptr;
        };
        QVERIFY(note());
        const double turning = subjectChevronAngle(stage.page.get(), QStringLiteral("Press"));
        QVERIFY2(turning > 0 && turning < 180, qPrintable(QString::number(turning)));
        const double fading = drawnOpacity(note());
        QVERIFY2(fading > 0 && fading < 1, qPrintable(QString::number(fading)));
        AnimationClock::finishRunning();
        QCOMPARE(subjectChevronAngle(stage.page.get(), QStringLiteral("Press")), 180.0);
        QCOMPARE(drawnOpacity(note()), 1.0);

        stage.page->togglePick(QStringLiteral("rev"));
        EventWaits::runQueued();
        QCOMPARE(subjectChevronAngle(stage.page.get(), QStringLiteral("Press")), 180.0);
        QCOMPARE(drawnOpacity(note()), 1.0);

        stage.page->toggleExpanded(QStringLiteral("press"));
        AnimationClock::finishRunning();
        ReducedMotion::instance().setReducedForTesting(true);
        stage.page->toggleExpanded(QStringLiteral("press"));
        EventWaits::runQueued();
        QCOMPARE(subjectChevronAngle(stage.page.get(), QStringLiteral("Press")), 180.0);
        QVERIFY(note());
        QCOMPARE(drawnOpacity(note()), 1.0);
    }

    void subjectsPicksAndCommit()
    {
        SubjectsStage<OnboardingSubjectsPage> stage;
        stage.state(QStringLiteral("subjects"), kSubjects);
        stage.host.fake.on("POST", kSubjectsCommit,
                           QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        QCOMPARE(stage.page->title(), QStringLiteral("Watch list"));
        QCOMPARE(stage.page->proposals().size(), 3);
        QCOMPARE(stage.page->proposals().first().description,
                 std::optional<QString>(QStringLiteral("What people say")));
        QCOMPARE(stage.page->proposals().at(1).connectors.size(), 1);
        QCOMPARE(stage.page->picks(), (QStringList{"rev", "cash", "press"}));
        QVERIFY(stage.page->expanded().isEmpty());
        // A catalogue pick comes after the proposals, in the order picked; un-picking closes.
        stage.page->toggleCatalog();
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Weather")));
        stage.page->togglePick(QStringLiteral("rev"));
        stage.page->togglePick(QStringLiteral("weather"));
        QVERIFY(stage.page->expanded().contains(QStringLiteral("weather")));
        stage.page->togglePick(QStringLiteral("rev"));
        QCOMPARE(stage.page->picks(), (QStringList{"cash", "press", "weather", "rev"}));
        stage.page->toggleExpanded(QStringLiteral("press"));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("I read the news for you.")));
        QCOMPARE(stage.page->picks().size(), 4);

        // Typed subjects: trimmed; a proposal's or typed label in any case is refused, a catalogue
        // label is not.
        stage.page->customField()->setText(QStringLiteral("  Footfall  "));
        stage.page->addCustomItem();
        QCOMPARE(stage.page->custom(), QStringList{QStringLiteral("Footfall")});
        QCOMPARE(stage.page->customField()->text(), QString());
        for (const QString& again : {QStringLiteral("FOOTFALL"), QStringLiteral("reviews")}) {
            ToastLog::clear();
            stage.page->customField()->setText(again);
            stage.page->addCustomItem();
            QCOMPARE(planToasts(), QString::fromUtf8(OnboardingSubjectsPage::kDuplicate));
            QCOMPARE(stage.page->customField()->text(), again);
        }
        stage.page->customField()->setText(QStringLiteral("weather"));
        stage.page->addCustomItem();
        QCOMPARE(stage.page->custom(), (QStringList{"Footfall", "weather"}));

        // Empty optional keys are left out.
        QCOMPARE(
            QString::fromStdString(stage.page->continueOutputs().dump()),
            QStringLiteral(
                R"({"picks":["cash","press","weather","rev"],"custom":["Footfall","weather"]})"));
        ToastLog::clear();
        stage.page->onContinue();
        QTRY_VERIFY(
            planToasts().contains(QString::fromUtf8(OnboardingSubjectsPage::kCommitFailed)));
        QTRY_VERIFY(!stage.page->isSaving());
        QCOMPARE(stage.page->custom().size(), 2);
        stage.page->onContinue();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(
            stage.sent(kSubjectsCommit, 1),
            QStringLiteral(
                R"({"editedOutputs":{"picks":["cash","press","weather","rev"],"custom":["Footfall","weather"]}})"));
    }

    void subjectsNothingPickedAndSkip()
    {
        SubjectsStage<OnboardingSubjectsPage> stage;
        stage.state(QStringLiteral("subjects"), "{'subjectProposals':[{'id':'a','label':'A'}]}");
        stage.host.fake.on("POST", kSubjectsCommit, planJson("{}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        stage.page->togglePick(QStringLiteral("a"));
        QVERIFY(!stage.page->canContinue());
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingSubjectsPage::kPickHint)));
        QVERIFY(
            !planShownButton(stage.page.get(), QStringLiteral("subjects-continue"))->isEnabled());
        stage.page->onContinue();
        stage.page->onSkip();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.host.fake.count("POST", kSubjectsCommit), 1);
        QCOMPARE(stage.sent(kSubjectsCommit),
                 QStringLiteral(R"({"editedOutputs":{"skipped":true}})"));
    }

    // The "pick at least one" hint keeps its line while hidden: un-picking the last item and
    // picking it again leave Continue where it was, under the pointer.
    void subjectsContinueStaysPutAsTheHintComesAndGoes()
    {
        SubjectsStage<OnboardingSubjectsPage> stage;
        stage.state(QStringLiteral("subjects"), "{'subjectProposals':[{'id':'a','label':'A'}]}");
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        QVERIFY(stage.page->canContinue());
        const auto continueAt = [&stage] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            QWidget* button =
                planShownButton(stage.page.get(), QStringLiteral("subjects-continue"));
            return button ? button->mapTo(stage.page.get(), QPoint(0, 0)) : QPoint(-1, -1);
        };
        const QPoint picked = continueAt();
        QVERIFY(picked != QPoint(-1, -1));
        stage.page->togglePick(QStringLiteral("a"));
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingSubjectsPage::kPickHint)));
        QCOMPARE(continueAt(), picked);
        stage.page->togglePick(QStringLiteral("a"));
        QTRY_VERIFY(
            !planShows(stage.page.get(), QString::fromUtf8(OnboardingSubjectsPage::kPickHint)));
        QCOMPARE(continueAt(), picked);
    }

    void subjectsLoadFailuresAndRedirect_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("config");
        QTest::newRow("label a number")
            << "subjects" << QByteArray("{'subjectProposals':[{'id':'a','label':4}]}");
        QTest::newRow("flag a text") << "subjects" << QByteArray("{'expandCatalog':'yes'}");
        QTest::newRow("connector mistyped")
            << "subjects"
            << QByteArray("{'subjectProposals':[{'id':'a','connectors':[{'slug':'x','connected':'"
                          "no'}]}]}");
        QTest::newRow("another step") << "goals" << QByteArray("{}");
    }

    void subjectsLoadFailuresAndRedirect()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, config);
        SubjectsStage<OnboardingSubjectsPage> stage;
        stage.state(module, config);
        stage.open();
        if (module != QLatin1String("subjects")) {
            QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
            QCOMPARE(stage.page->view(), OnboardingChoiceStepPage::View::loading);
            return;
        }
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::loadFailed);
        QTRY_VERIFY(
            planShows(stage.page.get(), QStringLiteral("We couldn't load the suggestions yet.")));
        stage.state(module, "{}");
        QTest::mouseClick(planShownButton(stage.page.get(), QStringLiteral("step-retry")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        // With nothing proposed, a typed subject is what allows Continue.
        QVERIFY(!stage.page->canContinue());
        stage.page->customField()->setText(QStringLiteral("Rain"));
        stage.page->addCustomItem();
        QVERIFY(stage.page->canContinue());
    }

    void subjectsForegroundKeepsNewestReply()
    {
        SubjectsStage<OnboardingSubjectsPage> stage;
        stage.state(QStringLiteral("subjects"), kSubjects);
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        // The first re-read answers late with an old state; the second answers at once.
        int calls = 0;
        stage.host.fake.on(
            "GET", "/oauth/connections", [&calls](const FakeService::RecordedRequest&) {
                ++calls;
                return calls == 1 ? planJson("{'data':[{'provider':'zoho','connected':false}]}")
                                        .withDelay(std::chrono::milliseconds(300))
                                  : planJson("{'data':[{'provider':'zoho','connected':true}]}");
            });
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(calls, 2);
        QTRY_VERIFY(stage.page->connections().value(QStringLiteral("zoho")));
        // The first read's late answer, once the page has read it.
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QVERIFY(stage.page->connections().value(QStringLiteral("zoho")));
    }

    void connectorRoutes_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("product");
        QTest::newRow("zoho books") << "zoho_books"
                                    << "zoho"
                                    << "zoho_books";
        QTest::newRow("instagram") << "instagram"
                                   << "facebook"
                                   << "meta_facebook";
        QTest::newRow("microsoft") << "microsoft"
                                   << "microsoft" << QString();
        QTest::newRow("microsoft product") << "microsoft_outlook"
                                           << "microsoft"
                                           << "microsoft_outlook";
        QTest::newRow("workspace") << "google_workspace"
                                   << "google_workspace"
                                   << "google_workspace_gmail";
        QTest::newRow("workspace product") << "google_workspace_drive"
                                           << "google_workspace"
                                           << "google_workspace_drive";
        QTest::newRow("business profile") << "google_business_profile"
                                          << "google_business_profile"
                                          << "google_business_profile";
        QTest::newRow("ads") << "google_ads"
                             << "google"
                             << "google_ads";
        QTest::newRow("reddit") << "reddit"
                                << "reddit" << QString();
        QTest::newRow("unknown") << "tally" << QString() << QString();
    }

    void connectorRoutes()
    {
        QFETCH(QString, slug);
        QFETCH(QString, provider);
        QFETCH(QString, product);
        const std::optional<SubjectOAuthCall> call = OnboardingSubjectsPage::resolveOAuthCall(slug);
        QCOMPARE(call.has_value(), !provider.isEmpty());
        if (call) {
            QCOMPARE(call->provider, provider);
            QCOMPARE(call->product.value_or(QString()), product);
        }
        QCOMPARE(OnboardingSubjectsPage::slugHasNativeLaunch(slug), !provider.isEmpty());
    }

    void connectorsConnectAndRecordOnce()
    {
        SubjectsStage<OnboardingSubjectsPage> stage;
        auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
        ScriptedWebAuthenticator* auth = authenticator.get();
        WebAuthenticator::setInstance(std::move(authenticator));
        stage.host.fake.on("POST", "/oauth/initiate-connection",
                           planJson("{'connectionToken':'t0k3n','redirectUrl':'/oauth/consent'}"));
        stage.host.fake.on("POST", kSubjectsCommit, planJson("{}"));
        stage.state(QStringLiteral("subjects"), kConnectorSubjects);
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        const SubjectProposalEntry cash = stage.page->proposals().at(0);
        const SubjectProposalEntry sales = stage.page->proposals().at(1);
        // A tap on a card with connectors opens it without touching the pick.
        stage.page->toggleExpanded(QStringLiteral("cash"));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Zoho Books")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Instagram")));

        // A cancelled sign-in is silent and records nothing.
        auth->failWith(WebAuthenticationError::Reason::cancelled);
        stage.page->connectConnector(cash.connectors.at(0), cash);
        QCOMPARE(stage.page->connectingSlug(),
                 std::optional<QString>(QStringLiteral("zoho_books")));
        // A second connect while one runs is ignored.
        stage.page->connectConnector(cash.connectors.at(1), cash);
        QTRY_VERIFY(!stage.page->connectingSlug());
        QCOMPARE(stage.host.fake.count("POST", "/oauth/initiate-connection"), 1);
        QVERIFY(planToasts().isEmpty());
        QVERIFY(stage.page->connectedProviders().isEmpty());

        auth->answerWith(QUrlQuery(QStringLiteral("status=success&provider=zoho")));
        stage.host.fake.on("GET", "/oauth/product-connections",
                           planJson("{'data':[{'product':'zoho_books','connected':true}]}"));
        stage.page->connectConnector(cash.connectors.at(0), cash);
        QTRY_VERIFY(!stage.page->connectingSlug());
        const Json sent =
            stage.host.fake.requestsTo("POST", "/oauth/initiate-connection").last().json();
        QCOMPARE(sent.at("provider").get<std::string>(), std::string("zoho"));
        QCOMPARE(sent.at("product").get<std::string>(), std::string("zoho_books"));
        QVERIFY(stage.page->connectorConnected(QStringLiteral("zoho_books")));
        stage.page->connectConnector(cash.connectors.at(0), cash);
        QTRY_COMPARE(stage.host.fake.count("POST", "/oauth/initiate-connection"), 3);
        QTRY_VERIFY(!stage.page->connectingSlug());
        stage.page->connectConnector(sales.connectors.at(0), sales);
        QTRY_COMPARE(stage.host.fake.count("POST", "/oauth/initiate-connection"), 4);
        QTRY_VERIFY(!stage.page->connectingSlug());
        QCOMPARE(
            stage.page->connectedProviders(),
            (QList<SubjectConnectedProvider>{{"cash", "zoho_books"}, {"sales", "zoho_books"}}));
        // Instagram asks for the Facebook product but counts only through its own.
        QVERIFY(!stage.page->connectorConnected(QStringLiteral("instagram")));
        QCOMPARE(stage.page->picks(), (QStringList{"cash", "sales"}));
        stage.page->onContinue();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(
            stage.sent(kSubjectsCommit),
            QStringLiteral(
                R"({"editedOutputs":{"picks":["cash","sales"],"custom":[],"connectedProviders":[)"
                R"({"seedId":"cash","provider":"zoho_books"},{"seedId":"sales","provider":"zoho_books"}]}})"));
        WebAuthenticator::setInstance(nullptr);
    }

    void connectorsAskTheTeam()
    {
        SubjectsStage<OnboardingSubjectsPage> stage;
        stage.host.fake.on("POST", kSubjectsCommit, planJson("{}"));
        stage.state(QStringLiteral("subjects"), kConnectorSubjects);
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        const SubjectProposalEntry cash = stage.page->proposals().at(0);
        stage.page->toggleExpanded(QStringLiteral("cash"));
        // "Not now" records nothing.
        stage.page->connectConnector(cash.connectors.at(2), cash);
        answerDialog(stage.page.get(), QStringLiteral("Tally Prime"),
                     QStringLiteral("dialogCancel"));
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QVERIFY(stage.page->fdeNeeds().isEmpty());
        // A connector without a route asks too, even when it is integrated.
        stage.page->connectConnector(cash.connectors.at(3), cash);
        answerDialog(stage.page.get(), QStringLiteral("  Tally Prime "),
                     QStringLiteral("dialogConfirm"));
        QTRY_COMPARE(stage.page->fdeNeeds().size(), 1);
        QCOMPARE(stage.page->fdeNeeds().first().toolName,
                 std::optional<QString>(QStringLiteral("Tally Prime")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Our team will set this up")));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("On it")));
        // One request per subject label.
        stage.page->requestSetup(cash);
        answerDialog(stage.page.get(), QString(), QStringLiteral("dialogConfirm"));
        QVERIFY(TestAwait::repliesRead(stage.host.fake));
        QCOMPARE(stage.page->fdeNeeds().size(), 1);
        stage.page->requestSetup(stage.page->proposals().at(1));
        answerDialog(stage.page.get(), QString(), QStringLiteral("dialogConfirm"));
        QTRY_COMPARE(stage.page->fdeNeeds().size(), 2);
        QVERIFY(!stage.page->fdeNeeds().at(1).toolName);
        QCOMPARE(
            QString::fromStdString(stage.page->continueOutputs().dump()),
            QStringLiteral(
                R"({"picks":["cash","sales"],"custom":[],"fdeNeeds":[{"subjectLabel":"Cash flow",)"
                R"("toolName":"Tally Prime","category":"money"},{"subjectLabel":"Sales"}]})"));
    }

    // ---- important dates ----------------------------------------------------------------------

    void datesPriorityOrderAndCommit()
    {
        SubjectsStage<OnboardingImportantDatesPage> stage;
        stage.state(
            QStringLiteral("important-dates"),
            "{'importantDateProposals':[{'id':'l','title':'Low','priority':'low','date':'2026-05-"
            "01'},"
            "{'id':'u1','title':'Tax','priority':'urgent','date':'2026-03-31','category':'"
            "formation',"
            "'recurrence':'annual'},{'id':'n','title':'None'},{'id':'h','title':'High','priority':'"
            "high',"
            "'date':'not a date'},{'id':'u2','title':'Lease','priority':'urgent','notes':'  '}]}");
        stage.host.fake.on("POST", kDatesCommit, planJson("{}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        QStringList order;
        for (const DateProposalEntry& proposal : stage.page->proposals()) {
            order.append(proposal.id);
        }
        QCOMPARE(order, (QStringList{"u1", "u2", "h", "l", "n"}));
        QCOMPARE(stage.page->kept(), order);
        // No readable date is shown as no date, never as today.
        QVERIFY(!stage.page->proposals().at(2).date);
        QVERIFY(!stage.page->proposals().at(4).date);
        QVERIFY(!planShows(stage.page.get(),
                           OnboardingImportantDatesPage::formatDate(QDate::currentDate())));
        QTRY_VERIFY(planShows(stage.page.get(),
                              OnboardingImportantDatesPage::formatDate(QDate(2026, 3, 31))));
        QTRY_VERIFY(
            planShows(stage.page.get(), QStringLiteral("Company milestone · repeats yearly")));
        QVERIFY(!stage.page->proposals().at(1).notes);

        // Dropping and keeping again moves the id to the end.
        stage.page->toggleKept(QStringLiteral("u1"));
        stage.page->toggleKept(QStringLiteral("h"));
        stage.page->toggleKept(QStringLiteral("u1"));
        stage.page->openAddForm();
        stage.page->submitAddForm();
        QCOMPARE(planToasts(), QString::fromUtf8(OnboardingImportantDatesPage::kFormIncomplete));
        QVERIFY(stage.page->isFormOpen());
        stage.page->titleField()->setText(QStringLiteral("  Shop birthday "));
        stage.page->noteField()->setText(QStringLiteral("   "));
        stage.page->setFormDate(QDate(2026, 9, 4));
        stage.page->submitAddForm();
        QVERIFY(!stage.page->isFormOpen());
        stage.page->openAddForm();
        QCOMPARE(stage.page->titleField()->text(), QString());
        QVERIFY(!stage.page->formDate());
        stage.page->titleField()->setText(QStringLiteral("Sale"));
        stage.page->setFormDate(QDate(2026, 11, 20));
        stage.page->setFormRecurrence(DateRecurrence::oneTime);
        stage.page->noteField()->setText(QStringLiteral(" Black Friday "));
        stage.page->submitAddForm();
        QCOMPARE(stage.page->customDates().at(1).id, QStringLiteral("custom-1"));
        stage.page->onContinue();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(
            stage.sent(kDatesCommit),
            QStringLiteral(
                R"({"editedOutputs":{"confirmed":["u2","l","n","u1"],"deselected":["h"],"added":[)"
                R"({"title":"Shop birthday","date":"2026-09-04","recurrence":"annual"},)"
                R"({"title":"Sale","date":"2026-11-20","recurrence":"one-time","notes":"Black Friday"}]}})"));
    }

    void datesEmptyViewSkips()
    {
        SubjectsStage<OnboardingImportantDatesPage> stage;
        stage.state(QStringLiteral("important-dates"), "{}");
        stage.host.fake.on("POST", kDatesCommit,
                           QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::empty);
        QTRY_VERIFY(
            planShows(stage.page.get(),
                      QStringLiteral("We didn't find any important dates to suggest yet.")));
        // Opening the form and cancelling it comes back to the empty view.
        stage.page->openAddForm();
        QCOMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        stage.page->cancelAddForm();
        QCOMPARE(stage.page->view(), OnboardingChoiceStepPage::View::empty);
        QTest::mouseClick(planShownButton(stage.page.get(), QStringLiteral("dates-empty-continue")),
                          Qt::LeftButton);
        QTRY_VERIFY(
            planToasts().contains(QString::fromUtf8(OnboardingImportantDatesPage::kSkipFailed)));
        QTRY_VERIFY(!stage.page->isSaving());
        QTest::mouseClick(planShownButton(stage.page.get(), QStringLiteral("dates-empty-continue")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.sent(kDatesCommit, 1),
                 QStringLiteral(R"({"editedOutputs":{"skipped":true}})"));
    }

    void datesHelpers()
    {
        const auto [first, last] = OnboardingImportantDatesPage::pickerRange(QDate(2026, 7, 15));
        QCOMPARE(first, QDate(2025, 1, 1));
        QCOMPARE(last, QDate(2046, 1, 1));
        QCOMPARE(OnboardingImportantDatesPage::recurrenceCopy(QStringLiteral("quarterly")),
                 QStringLiteral("repeats quarterly"));
        QCOMPARE(OnboardingImportantDatesPage::recurrenceCopy(QStringLiteral("weekly")),
                 QStringLiteral("weekly"));
        QCOMPARE(OnboardingImportantDatesPage::categoryLabel(QStringLiteral("tax")),
                 QStringLiteral("Tax"));
        QCOMPARE(OnboardingImportantDatesPage::recurrenceLabel(DateRecurrence::quarterly),
                 QStringLiteral("Every quarter"));
    }
};

KELD_TEST(TestOnboardingSubjectsDates);
#include "tst_onboarding_subjects_dates.moc"
