#include "support/test_registry.h"
#include "tst_dio_client_support.h"

#include "services/rest/connections/key_setup_service.h"
#include "services/rest/connections/user_connection_service.h"
#include "utils/log_redaction.h"

#include <QTest>

using namespace DioTestSupport;
using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

const QString kPastedKey = u"sk-live-7Hq2LmZp9XvB4nRt"_s;

} // namespace

// A refusal of a key set-up or a user connection may echo the secret just sent ("Invalid API
// key sk-live-..."): such a failure is logged with its status and code only, and the redactor
// masks the secret (whole or cut short) wherever else it turns up.
class TestSecretEchoLogging final : public QObject {
    Q_OBJECT

    Fixture m;

    [[nodiscard]] QString everythingLogged() const { return m.logText() + m.consoleText(); }

private Q_SLOTS:
    void init()
    {
        forgetSubmittedSecrets();
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(u"echo-access"_s, u"echo-refresh"_s, 48LL * 3600 * 1000);
    }

    void cleanup()
    {
        m.tearDown();
        forgetSubmittedSecrets();
    }

    void refusalEchoingTheKey_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("key set-up") << "key setup";
        QTest::newRow("user connection") << "user connection";
    }

    void refusalEchoingTheKey()
    {
        QFETCH(QString, call);
        const Json refusal{
            {"message", ("Invalid API key " + kPastedKey).toStdString()},
            {"error", "invalid_api_key"},
            {"hint", ("Keys look like " + kPastedKey.left(12) + "...").toStdString()}};
        if (call == QLatin1String("key setup")) {
            m.fake().on("POST", u"/oauth/mailgun/setup"_s, FakeService::Reply::json(refusal, 400));
            const KeySetupReply reply = TestAwait::awaitTask(KeySetupService::submit(
                u"/oauth/mailgun/setup"_s, Json{{"apiKey", kPastedKey.toStdString()}}));
            QVERIFY(!reply.accepted);
        } else {
            m.fake().on("POST", u"/user-connections"_s, FakeService::Reply::json(refusal, 422));
            const UserConnectionReply reply = TestAwait::awaitTask(UserConnectionService::save(
                Json{{"provider", "twilio"},
                     {"credentials", {{"authToken", kPastedKey.toStdString()}}}},
                u"save_failed"_s));
            QVERIFY(!reply.accepted);
        }
        const QString logged = everythingLogged();
        QVERIFY2(!logged.contains(kPastedKey.left(12)), qPrintable(logged));
        QVERIFY(logged.contains(u"code=invalid_api_key"_s));
        QVERIFY(logged.contains(call == QLatin1String("key setup") ? u"400"_s : u"422"_s));
    }

    // Another call's error body is still logged, redacted as before.
    void otherFailuresKeepTheirBody()
    {
        m.fake().on("GET", u"/things"_s,
                    FakeService::Reply::json(Json{{"message", "no such thing"}}, 404));
        try {
            (void)TestAwait::awaitTask(
                DioClient::instance().request(HttpRequest::get(u"/things"_s)));
        } catch (const DioException&) {
        }
        QVERIFY(everythingLogged().contains(u"no such thing"_s));
    }

    void redactorMasksTheSubmittedSecret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("whole") << "Invalid API key " + kPastedKey << "Invalid API key ***";
        QTest::newRow("cut short") << "key " + kPastedKey.left(10) + "... is wrong"
                                   << "key ***... is wrong";
        QTest::newRow("cut short with an ellipsis") << "(" + kPastedKey.left(9) + "\u2026)"
                                                    << "(***\u2026)";
        QTest::newRow("inside a pair") << "value=" + kPastedKey << "value=***";
        QTest::newRow("too short a start to tell") << "sk-live is not a key"
                                                   << "sk-live is not a key";
        QTest::newRow("another text") << "nothing here"
                                      << "nothing here";
    }

    void redactorMasksTheSubmittedSecret()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        rememberSubmittedSecrets(
            Json{{"account", "acme"}, {"nested", {{"apiKey", kPastedKey.toStdString()}}}});
        QCOMPARE(redactSensitive(text), masked);
        QCOMPARE(redactSensitive(masked), masked);
        // Not a secret: the value under an ordinary name is never remembered.
        QCOMPARE(redactSensitive(u"account acme"_s), u"account acme"_s);
    }
};

KELD_TEST(TestSecretEchoLogging);
#include "tst_secret_echo_logging.moc"
