#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "state/onboarding/onboarding_qa_controller.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/onboarding_input_field.h"
#include "widgets/onboarding/onboarding_qa_card.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace QACardTest {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

Reply json(QByteArray apostrophed, int status = 200)
{
    return Reply::bytes(apostrophed.replace('\'', '"'), status, "application/json");
}

const QString kNext = QStringLiteral("/onboarding/qa/next");
const QString kAnswer = QStringLiteral("/onboarding/qa/answer");

const QByteArray kSingle = "{'data':{'question':'Where do you work?','answerType':'single-select',"
                           "'options':['City hall','Parliament','Both']}}";
const QByteArray kMulti = "{'question':'Which topics?','answerType':'multi-select',"
                          "'options':['Tax','Housing','Transport'],'allowFreeText':false}";
const QByteArray kDone =
    "{'done':true,'summary':'You run for the city council.','extractedData':{'zeta':'first',"
    "'currentRole':'Councillor','areas':['tax','housing'],'nested':{'a':1},'yearsInBusiness':4,"
    "'party':'Green'}}";

struct CardEnv {
    LoopbackServiceHost host;
    QList<QUrl> opened;
    bool opens = true;
    int doneCalls = 0;

    std::unique_ptr<OnboardingQACard>
    card(const QString& step = QStringLiteral("research"),
         const QString& substep = QStringLiteral("personal_background"))
    {
        OnboardingQACard::Params params;
        params.stepId = step;
        params.substepId = substep;
        params.onDone = [this](const QANextResponse&) { ++doneCalls; };
        params.openExternal = [this](const QUrl& url) {
            opened.append(url);
            return opens;
        };
        auto made = std::make_unique<OnboardingQACard>(std::move(params));
        made->resize(600, 500);
        made->show();
        return made;
    }

    QList<Json> answers() const
    {
        QList<Json> bodies;
        for (const auto& request : host.fake.requestsTo("POST", kAnswer)) {
            bodies.append(request.json());
        }
        return bodies;
    }
};

QuestionOptionPill* chip(OnboardingQACard& card, const QString& label)
{
    for (const QPointer<QuestionOptionPill>& pill : card.chips()) {
        if (pill && pill->option().label() == label) {
            return pill;
        }
    }
    return nullptr;
}

void tap(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The shown child of that name: a view built into a shown card is shown one turn of the event
// loop later, and the view it replaced is hidden until it is deleted.
template <class T> T* shown(OnboardingQACard& card, const char* name)
{
    QCoreApplication::processEvents();
    for (T* child : card.findChildren<T*>(QLatin1String(name))) {
        if (child->isVisibleTo(&card)) {
            return child;
        }
    }
    return nullptr;
}

// The text of the shown label of that name; empty when none is shown.
QString labelText(OnboardingQACard& card, const char* name)
{
    auto* label = shown<StyledTextLabel>(card, name);
    return label ? label->text() : QString();
}

} // namespace QACardTest

class TestOnboardingQACard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsTheInterviewToTheEnd()
    {
        using namespace QACardTest;
        CardEnv env;
        env.host.fake.on("GET", kNext, QList<Reply>{json(kSingle), json(kMulti), json(kDone)});
        env.host.fake.on("POST", kAnswer, json("{'qaHistoryLength':1}"));
        auto card = env.card();
        QCOMPARE(card->viewName(), QStringLiteral("loading"));
        QTRY_COMPARE(card->viewName(), QStringLiteral("question"));
        const auto first = env.host.fake.requestsTo("GET", kNext).first();
        QCOMPARE(first.query.queryItemValue(QStringLiteral("stepId")), QStringLiteral("research"));
        QCOMPARE(first.query.queryItemValue(QStringLiteral("substepId")),
                 QStringLiteral("personal_background"));
        QCOMPARE(labelText(*card, "qa-question"), QStringLiteral("Where do you work?"));
        QCOMPARE(card->chips().size(), 3);
        QVERIFY(card->continueButton());
        QVERIFY(!card->continueButton()->isEnabled());

        // Single-select: the last chip tapped is the choice.
        tap(chip(*card, QStringLiteral("Parliament")));
        tap(chip(*card, QStringLiteral("Both")));
        QVERIFY(chip(*card, QStringLiteral("Both"))->isSelected());
        QVERIFY(!chip(*card, QStringLiteral("Parliament"))->isSelected());
        QVERIFY(card->continueButton()->isEnabled());
        card->continueButton()->click();
        QTRY_COMPARE(labelText(*card, "qa-question"), QStringLiteral("Which topics?"));
        QCOMPARE(QString::fromStdString(env.answers().first().dump()),
                 QStringLiteral(R"({"stepId":"research","substepId":"personal_background",)"
                                R"("answer":"Both","mode":"answer"})"));

        // Multi-select: in the order chosen, a second tap removes; no free text offered.
        QVERIFY(!shown<TextActionButton>(*card, "qa-tell-me-open"));
        tap(chip(*card, QStringLiteral("Transport")));
        tap(chip(*card, QStringLiteral("Tax")));
        tap(chip(*card, QStringLiteral("Housing")));
        tap(chip(*card, QStringLiteral("Tax")));
        card->continueButton()->click();
        QTRY_COMPARE(card->viewName(), QStringLiteral("done"));
        QCOMPARE(env.answers().size(), 2);
        QCOMPARE(QString::fromStdString(env.answers().at(1)["answer"].dump()),
                 QStringLiteral(R"(["Transport","Housing"])"));
        QCOMPARE(env.doneCalls, 1);

        // The first four shown entries, in the service's order; the object is skipped.
        QStringList rows;
        for (QWidget* row : card->findChildren<QWidget*>(QStringLiteral("qa-extracted-row"))) {
            rows.append(row->accessibleName());
        }
        QCOMPARE(rows, (QStringList{QStringLiteral("Zeta: first"),
                                    QStringLiteral("Current role: Councillor"),
                                    QStringLiteral("Areas: tax, housing"),
                                    QStringLiteral("Years in business: 4")}));
        QCOMPARE(labelText(*card, "qa-summary"), QStringLiteral("You run for the city council."));
    }

    void tellMeSendsRawContent()
    {
        using namespace QACardTest;
        CardEnv env;
        env.host.fake.on("GET", kNext, QList<Reply>{json(kSingle), json(kDone)});
        env.host.fake.on("POST", kAnswer, json("{}"));
        auto card = env.card();
        QTRY_COMPARE(card->viewName(), QStringLiteral("question"));
        auto* open = shown<TextActionButton>(*card, "qa-tell-me-open");
        QVERIFY(open);
        open->click();
        QVERIFY(card->controller()->isFreeTextOpen());
        QVERIFY(card->sendButton());
        QVERIFY(!card->sendButton()->isEnabled());
        card->controller()->tellMe()->setText(QStringLiteral("   "));
        QVERIFY(!card->sendButton()->isEnabled());
        card->controller()->tellMe()->setText(QStringLiteral("  I chair the budget committee. "));
        QVERIFY(card->sendButton()->isEnabled());
        card->sendButton()->click();
        QTRY_COMPARE(card->viewName(), QStringLiteral("done"));
        QCOMPARE(QString::fromStdString(env.answers().first().dump()),
                 QStringLiteral(R"({"stepId":"research","substepId":"personal_background",)"
                                R"("answer":"I chair the budget committee.","mode":"tell-me",)"
                                R"("rawContent":"I chair the budget committee."})"));
    }

    void textQuestionsUseTheInputField_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("text") << QByteArray("{'question':'Your name?'}");
        QTest::newRow("file upload") << QByteArray("{'question':'Q','answerType':'file-upload'}");
        QTest::newRow("oauth without provider")
            << QByteArray("{'question':'Q','answerType':'oauth'}");
        QTest::newRow("select without options")
            << QByteArray("{'question':'Q','answerType':'single-select','options':[]}");
        QTest::newRow("not an object") << QByteArray("[1,2]");
    }

    void textQuestionsUseTheInputField()
    {
        using namespace QACardTest;
        QFETCH(QByteArray, payload);
        CardEnv env;
        env.host.fake.on("GET", kNext, QList<Reply>{json(payload), json(kDone)});
        env.host.fake.on("POST", kAnswer, json("{'qaHistoryLength':3}"));
        auto card = env.card(QStringLiteral("goals"), QStringLiteral("g-1"));
        QTRY_COMPARE(card->viewName(), QStringLiteral("question"));
        QVERIFY(card->chips().isEmpty());
        auto* field = card->findChild<OnboardingInputField*>(QStringLiteral("qa-text-goals-g-1"));
        QVERIFY(field);
        field->text()->setText(QStringLiteral("  Ada Lovelace \n"));
        QVERIFY(field->submitButton()->isEnabled());
        field->submitButton()->click();
        QTRY_COMPARE(card->viewName(), QStringLiteral("done"));
        QCOMPARE(QString::fromStdString(env.answers().first()["answer"].dump()),
                 QStringLiteral(R"("Ada Lovelace")"));
        QCOMPARE(QString::fromStdString(env.answers().first()["mode"].dump()),
                 QStringLiteral(R"("answer")"));
    }

    void loadFailuresShowRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray("{}");
        QTest::newRow("malformed json") << 200 << QByteArray("{'question':");
        QTest::newRow("wrong kind") << 200 << QByteArray("{'data':{'options':'a'}}");
        QTest::newRow("unauthorised") << 401 << QByteArray("{}");
    }

    void loadFailuresShowRetry()
    {
        using namespace QACardTest;
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        CardEnv env;
        env.host.fake.on("GET", kNext, QList<Reply>{json(body, status), json(kSingle)});
        auto card = env.card();
        QTRY_COMPARE(card->viewName(), QStringLiteral("error"));
        QCOMPARE(labelText(*card, "qa-error"),
                 QString::fromUtf8(OnboardingQAController::kLoadFailed));
        auto* retry = shown<PrimaryButton>(*card, "qa-retry");
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(card->viewName(), QStringLiteral("question"));
        QCOMPARE(card->chips().size(), 3);
        QCOMPARE(env.host.fake.count("POST", kAnswer), 0);
    }

    void failedSubmitIsNotResent()
    {
        using namespace QACardTest;
        CardEnv env;
        env.host.fake.on("GET", kNext, json(kSingle));
        env.host.fake.on("POST", kAnswer,
                         QList<Reply>{json("{}", 500), json("{'qaHistoryLength':'two'}")});
        auto card = env.card();
        QTRY_COMPARE(card->viewName(), QStringLiteral("question"));
        tap(chip(*card, QStringLiteral("Both")));
        card->continueButton()->click();
        QTRY_COMPARE(card->viewName(), QStringLiteral("error"));
        QCOMPARE(labelText(*card, "qa-error"),
                 QString::fromUtf8(OnboardingQAController::kSubmitFailed));
        shown<PrimaryButton>(*card, "qa-retry")->click();
        QTRY_COMPARE(card->viewName(), QStringLiteral("question"));
        // Retry asks for the question again; the answer is not sent twice and the choice is gone.
        QCOMPARE(env.host.fake.count("POST", kAnswer), 1);
        QCOMPARE(env.host.fake.count("GET", kNext), 2);
        QVERIFY(!chip(*card, QStringLiteral("Both"))->isSelected());
        QVERIFY(!card->continueButton()->isEnabled());
        // A history length that is not a number fails the submission too.
        tap(chip(*card, QStringLiteral("Both")));
        card->continueButton()->click();
        QTRY_COMPARE(card->viewName(), QStringLiteral("error"));
        QCOMPARE(labelText(*card, "qa-error"),
                 QString::fromUtf8(OnboardingQAController::kSubmitFailed));
    }

    void oneSubmissionAtATime()
    {
        using namespace QACardTest;
        CardEnv env;
        env.host.fake.on("GET", kNext, QList<Reply>{json(kSingle), json(kDone)});
        env.host.fake.on("POST", kAnswer, json("{}").withDelay(std::chrono::milliseconds(150)));
        auto card = env.card();
        QTRY_COMPARE(card->viewName(), QStringLiteral("question"));
        tap(chip(*card, QStringLiteral("Both")));
        card->controller()->continueWithChips();
        QVERIFY(card->controller()->isSubmitting());
        // While it runs: no Continue button, chips inert, a second call does nothing.
        QVERIFY(!card->continueButton());
        QVERIFY(shown<QWidget>(*card, "qa-continue-busy"));
        QVERIFY(!chip(*card, QStringLiteral("City hall"))->isEnabled());
        card->controller()->continueWithChips();
        card->controller()->tapOption(QStringLiteral("City hall"));
        QCOMPARE(card->controller()->chosen(), std::optional<QString>(QStringLiteral("Both")));
        QTRY_COMPARE(card->viewName(), QStringLiteral("done"));
        QCOMPARE(env.host.fake.count("POST", kAnswer), 1);
    }

    void repliesAfterTheCardClosedAreDropped()
    {
        using namespace QACardTest;
        CardEnv env;
        env.host.fake.on("GET", kNext, json(kDone).withDelay(std::chrono::milliseconds(100)));
        auto card = env.card();
        QTRY_COMPARE(env.host.fake.count("GET", kNext), 1);
        card.reset();
        // The answer comes 100 ms after the request; nothing to wait on once the card is gone, so
        // the window outlasts it.
        QTest::qWait(250);
        QCOMPARE(env.doneCalls, 0);
    }

    void connectQuestion()
    {
        using namespace QACardTest;
        CardEnv env;
        env.host.fake.on("GET", kNext,
                         QList<Reply>{json("{'question':'Connect your page','answerType':'oauth',"
                                           "'requiredConnection':'Meta','allowFreeText':true}"),
                                      json(kDone)});
        env.host.fake.on("GET", "/oauth/connections",
                         QList<Reply>{json("{'data':[{'provider':'linkedin','connected':true},"
                                           "{'provider':'facebook','connected':false}]}"),
                                      json("{'data':[{'provider':'facebook','connected':true}]}")});
        env.host.fake.on("POST", kAnswer, json("{}"));
        env.opens = false;
        auto card = env.card();
        QTRY_COMPARE(card->viewName(), QStringLiteral("question"));
        // No free-text box on a connect question, whatever allowFreeText says.
        QVERIFY(!shown<TextActionButton>(*card, "qa-tell-me-open"));
        QCOMPARE(labelText(*card, "qa-connect-subtitle"),
                 QStringLiteral("Opens Meta in your browser to authorize Quobel Keld."));
        auto* launch = shown<PrimaryButton>(*card, "qa-connect-launch");
        QCOMPARE(launch->text(), QStringLiteral("Connect"));
        launch->click();
        QCOMPARE(labelText(*card, "qa-connect-error"),
                 QString::fromUtf8(OnboardingQAController::kBrowserFailed));
        QVERIFY(!card->controller()->isLaunched());
        QVERIFY(!shown<PrimaryButton>(*card, "qa-connected"));

        env.opens = true;
        shown<PrimaryButton>(*card, "qa-connect-launch")->click();
        QCOMPARE(env.opened.size(), 2);
        // The connect address on the authentication host alone, nothing added to it.
        QCOMPARE(env.opened.last().toString(), DioClient::baseUrlFor(MicroserviceHost::auth) +
                                                   QStringLiteral("/auth/facebook/connect"));
        QVERIFY(!env.opened.last().hasQuery());
        QCOMPARE(labelText(*card, "qa-connect-error"), QString());
        QCOMPARE(shown<PrimaryButton>(*card, "qa-connect-launch")->text(),
                 QStringLiteral("Open again"));
        QCOMPARE(labelText(*card, "qa-connect-subtitle"),
                 QStringLiteral("Authorize in your browser, then tap \"I've connected\" below."));

        // "I've connected" checks the connections first: no connected facebook, no answer.
        auto* connected = shown<PrimaryButton>(*card, "qa-connected");
        QCOMPARE(connected->text(), QStringLiteral("I've connected Meta"));
        connected->click();
        QTRY_VERIFY(!labelText(*card, "qa-connect-notice").isEmpty());
        QCOMPARE(env.host.fake.count("POST", kAnswer), 0);
        shown<PrimaryButton>(*card, "qa-connected")->click();
        QTRY_COMPARE(card->viewName(), QStringLiteral("done"));
        QCOMPARE(QString::fromStdString(env.answers().first().dump()),
                 QStringLiteral(R"({"stepId":"research","substepId":"personal_background",)"
                                R"("answer":{"provider":"Meta","connected":true},"mode":"answer",)"
                                R"("rawContent":"Connected Meta"})"));
    }

    void unsupportedProviderIsANotice()
    {
        using namespace QACardTest;
        CardEnv env;
        env.host.fake.on(
            "GET", kNext,
            json("{'question':'Q','answerType':'oauth','requiredConnection':'TikTok'}"));
        auto card = env.card();
        QTRY_COMPARE(card->viewName(), QStringLiteral("question"));
        QCOMPARE(labelText(*card, "qa-unsupported"),
                 QStringLiteral("Unsupported provider: TikTok"));
        QVERIFY(!shown<PrimaryButton>(*card, "qa-connect-launch"));
        card->controller()->launchConnect();
        card->controller()->confirmConnected();
        // Nothing to wait on for a page or a check that must not come: either would have started
        // well within the window.
        QTest::qWait(50);
        QVERIFY(env.opened.isEmpty());
        QCOMPARE(env.host.fake.count("GET", "/oauth/connections"), 0);
    }
};

KELD_TEST(TestOnboardingQACard);
#include "tst_onboarding_qa_card.moc"
