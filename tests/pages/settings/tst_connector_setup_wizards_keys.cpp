#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/settings/setup_wizard_test_support.h"

#include "pages/settings/connectors/mailgun_setup_page.h"
#include "pages/settings/connectors/razorpay_byok_setup_page.h"
#include "pages/settings/connectors/telegram_setup_page.h"
#include "pages/settings/connectors/telegram_user_setup_page.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>

namespace KeySetupWizardsTest {

using namespace SetupWizardTestSupport;

const QString kRazorpayPath = QStringLiteral("/oauth/razorpay/byok");
const QString kTelegramPath = QStringLiteral("/oauth/telegram-key-setup");
const QString kMailgunPath = QStringLiteral("/oauth/mailgun-key-setup");
const QString kSendCodePath = QStringLiteral("/oauth/telegram-user/send-code");
const QString kSignInPath = QStringLiteral("/oauth/telegram-user/sign-in");
const QString kPasswordPath = QStringLiteral("/oauth/telegram-user/verify-password");

const QString kKeyId = QStringLiteral("rzp_live_ABCdef123456");
const QString kKeySecret = QStringLiteral("S3CRET-razorpay-0123456789");
const QString kBotToken = QStringLiteral("123456789:AAHsecretBotTokenValue0123456");
const QString kMailgunKey = QStringLiteral("key-MAILGUN-api-secret-0001");
const QString kSigningKey = QStringLiteral("SIGNING-secret-mailgun-0002");
const QString kLoginToken = QStringLiteral("LOGIN-handle-7f3a9");
const QString kTelegramPassword = QStringLiteral("  two step pass  ");

QString doneHeading(QWidget* page)
{
    auto* heading = page->findChild<StyledTextLabel*>(QStringLiteral("setup-done-heading"));
    return heading && heading->isVisibleTo(page) ? heading->text() : QString();
}

void clickBackToSettings(QWidget* page)
{
    auto* button = page->findChild<QAbstractButton*>(QStringLiteral("setup-back-to-settings"));
    QVERIFY(button);
    button->click();
}

FakeService::Reply replyOf(int status, const QByteArray& body)
{
    return FakeService::Reply::bytes(body, status, "application/json");
}

// The wizards that check their credentials with one request: its path, the refusal that their
// gallery's "error" state shows, and how their entry step is filled.
struct OneCheckWizard {
    QString path;
    QByteArray refusal;
    std::function<SetupWizardFrame*()> make;
    std::function<void(SetupWizardFrame*)> fill;
};

const std::map<QString, OneCheckWizard>& oneCheckWizards()
{
    static const std::map<QString, OneCheckWizard> wizards{
        {QStringLiteral("razorpay"),
         {kRazorpayPath, R"({"message":"razorpay_invalid_keys"})",
          [] { return new RazorpayByokSetupPage; },
          [](SetupWizardFrame* page) {
              auto* razorpay = static_cast<RazorpayByokSetupPage*>(page);
              SetupWizardTestSupport::typeInto(razorpay->keyIdField(), kKeyId);
              SetupWizardTestSupport::typeInto(razorpay->keySecretField(), kKeySecret);
          }}},
        {QStringLiteral("telegram"),
         {kTelegramPath, R"({"message":"telegram_invalid_token"})",
          [] { return new TelegramSetupPage; },
          [](SetupWizardFrame* page) {
              SetupWizardTestSupport::typeInto(static_cast<TelegramSetupPage*>(page)->tokenField(),
                                               kBotToken);
          }}},
        {QStringLiteral("mailgun"),
         {kMailgunPath, R"({"message":"mailgun_invalid_credentials"})",
          [] { return new MailgunSetupPage; },
          [](SetupWizardFrame* page) {
              auto* mailgun = static_cast<MailgunSetupPage*>(page);
              SetupWizardTestSupport::typeInto(mailgun->domainField(),
                                               QStringLiteral("mg.shop.example"));
              SetupWizardTestSupport::typeInto(mailgun->apiKeyField(), kMailgunKey);
              SetupWizardTestSupport::typeInto(mailgun->signingKeyField(), kSigningKey);
          }}}};
    return wizards;
}

} // namespace KeySetupWizardsTest

class TestKeySetupWizards final : public SetupWizardTestSupport::WizardServiceTestCase {
    Q_OBJECT
private Q_SLOTS:
    void razorpayInputChecks_data()
    {
        QTest::addColumn<QString>("keyId");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("enabled");
        const QString sixteen(16, QLatin1Char('s'));
        QTest::newRow("live key, 16 secret") << "rzp_live_abc" << sixteen << true;
        QTest::newRow("test key") << "rzp_test_abc" << sixteen << true;
        QTest::newRow("15 secret") << "rzp_live_abc" << sixteen.left(15) << false;
        QTest::newRow("15 secret with blanks") << "rzp_live_abc"
                                               << "  " + sixteen.left(15) + " " << false;
        QTest::newRow("no prefix") << "live_abc" << sixteen << false;
        QTest::newRow("prefix after blanks") << "   rzp_live_abc " << sixteen << true;
    }

    void razorpayInputChecks()
    {
        using namespace KeySetupWizardsTest;
        QFETCH(QString, keyId);
        QFETCH(QString, secret);
        QFETCH(bool, enabled);
        auto* page = new RazorpayByokSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        toEntryStep(page);
        typeInto(page->keyIdField(), keyId);
        typeInto(page->keySecretField(), secret);
        QCOMPARE(page->primaryButton()->isEnabled(), enabled);
        QCOMPARE(page->canSubmit(), enabled);
    }

    // A refusal or a failed request keeps the entry step and shows its sentence. Razorpay's codes
    // are found by substring in the refusal's message (200 or an error status); anything else
    // shows as it came.
    void oneCheckFailures_data()
    {
        QTest::addColumn<QString>("wizard");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QString reach =
            QStringLiteral("I couldn't reach Razorpay right now. Try again in a minute.");
        QTest::newRow("razorpay: 200 invalid keys")
            << "razorpay" << 200
            << QByteArray(R"({"status":"error","message":"razorpay_invalid_keys"})")
            << "Those keys didn't authenticate against Razorpay. Double-check you copied both the "
               "Key ID and the Key Secret exactly.";
        QTest::newRow("razorpay: 400 invalid keys inside a longer code")
            << "razorpay" << 400 << QByteArray(R"({"message":"err:razorpay_invalid_keys:401"})")
            << "Those keys didn't authenticate against Razorpay. Double-check you copied both the "
               "Key ID and the Key Secret exactly.";
        QTest::newRow("razorpay: upstream error")
            << "razorpay" << 502 << QByteArray(R"({"error":"razorpay_upstream_error"})") << reach;
        QTest::newRow("razorpay: unreachable")
            << "razorpay" << 200
            << QByteArray(R"({"status":"error","message":"razorpay_unreachable"})") << reach;
        QTest::newRow("razorpay: missing credentials")
            << "razorpay" << 400 << QByteArray(R"({"message":"missing_credentials"})")
            << "Key ID or Key Secret was blank.";
        QTest::newRow("razorpay: other code as it came")
            << "razorpay" << 200
            << QByteArray(R"({"status":"error","message":"razorpay_rate_limited"})")
            << "razorpay_rate_limited";
        QTest::newRow("razorpay: body not an object")
            << "razorpay" << 200 << QByteArray("[1,2]") << "razorpay_byok_failed";
        QTest::newRow("razorpay: error status without a body")
            << "razorpay" << 500 << QByteArray() << "The service answered 500";
        QTest::newRow("mailgun: upstream error by prefix")
            << "mailgun" << 502 << QByteArray(R"({"error":"mailgun_upstream_error_5xx"})")
            << "I couldn't reach Mailgun right now. Try again in a minute.";
        QTest::newRow("mailgun: missing credentials")
            << "mailgun" << 400 << QByteArray(R"({"message":"missing_credentials"})")
            << "Fill in your API key, domain, region, and signing key.";
        QTest::newRow("mailgun: persist failed")
            << "mailgun" << 500 << QByteArray(R"({"message":"mailgun_persist_failed"})")
            << "Mailgun checked out, but I couldn't save your details. "
               "Try again in a minute.";
        QTest::newRow("mailgun: 200 not success")
            << "mailgun" << 200 << QByteArray(R"({"status":"pending"})")
            << "Something went wrong saving your details. Try again in "
               "a minute.";
    }

    void oneCheckFailures()
    {
        using namespace KeySetupWizardsTest;
        QFETCH(QString, wizard);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        const OneCheckWizard& oneCheck = oneCheckWizards().at(wizard);
        m_fixture.fake().on("POST", oneCheck.path, replyOf(status, body));
        SetupWizardFrame* page = oneCheck.make();
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        toEntryStep(page);
        oneCheck.fill(page);
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
        QCOMPARE(page->step(), 1);
        QCOMPARE(errorShown(page), text);
        if (auto* razorpay = qobject_cast<RazorpayByokSetupPage*>(page)) {
            QCOMPARE(razorpay->keySecretField()->text(), kKeySecret);
            QVERIFY(!razorpay->savedKeyId());
        }
    }

    // The pair goes out trimmed, the secret is masked in the log and never on screen; the done
    // step names the Key ID and closes with true.
    void razorpayConnects()
    {
        using namespace KeySetupWizardsTest;
        m_fixture.fake().on("POST", kRazorpayPath,
                            FakeService::Reply::json({{"status", "success"}})
                                .withDelay(std::chrono::milliseconds(200)));
        auto* page = new RazorpayByokSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QSignalSpy finished(page, &SetupWizardFrame::finished);
        toEntryStep(page);
        typeInto(page->keyIdField(), QStringLiteral("  ") + kKeyId + QStringLiteral(" "));
        typeInto(page->keySecretField(), kKeySecret + QStringLiteral("\t"));
        auto* line = qobject_cast<QLineEdit*>(page->keySecretField()->editor());
        QVERIFY(line && line->echoMode() == QLineEdit::Password);
        page->primaryButton()->click();
        QVERIFY(page->isSubmitting());
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Checking\u2026"));
        QVERIFY(!page->backButton()->isEnabled());
        QVERIFY(page->busyBlock()->isVisibleTo(page));
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        const auto posts = m_fixture.fake().requestsTo("POST", kRazorpayPath);
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"keyId":"%1","keySecret":"%2"})").arg(kKeyId, kKeySecret));
        QVERIFY(!m_fixture.logText().contains(kKeySecret));
        QVERIFY(!m_fixture.consoleText().contains(kKeySecret));
        QVERIFY2(m_fixture.logText().contains(QStringLiteral("keySecret: ***")),
                 qPrintable(m_fixture.logText()));
        QCOMPARE(page->savedKeyId(), std::optional(kKeyId));
        QTRY_COMPARE(doneHeading(page), QStringLiteral("Razorpay connected"));
        auto* sentence = page->findChild<StyledTextLabel*>(QStringLiteral("setup-done-sentence"));
        QCOMPARE(sentence->text(),
                 QStringLiteral("I'll start sweeping payments on cadence. Key ID: ") + kKeyId);
        for (const StyledTextLabel* label : page->findChildren<StyledTextLabel*>()) {
            QVERIFY(!label->text().contains(kKeySecret));
        }
        QVERIFY(!page->bottomBar()->isVisibleTo(page));
        clickBackToSettings(page);
        QCOMPARE(page->result(), std::optional(true));
        QCOMPARE(finished.size(), 1);
    }

    void telegramReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("error");
        const QString generic =
            QStringLiteral("Something went wrong saving your bot token. Try again in a minute.");
        QTest::newRow("webhook not registered")
            << 200 << QByteArray(R"({"status":"success","webhookRegistered":false})")
            << "Bot token saved" << QString();
        QTest::newRow("webhook absent")
            << 200 << QByteArray(R"({"status":"success"})") << "Telegram connected" << QString();
        QTest::newRow("webhook registered")
            << 200 << QByteArray(R"({"status":"success","webhookRegistered":true})")
            << "Telegram connected" << QString();
        QTest::newRow("webhook as text stays connected")
            << 200 << QByteArray(R"({"status":"success","webhookRegistered":"false"})")
            << "Telegram connected" << QString();
        QTest::newRow("invalid token")
            << 400 << QByteArray(R"({"message":"telegram_invalid_token"})") << QString()
            << "That bot token didn't check out with Telegram. Double-check you copied the whole "
               "thing from @BotFather.";
        QTest::newRow("invalid token is exact")
            << 400 << QByteArray(R"({"message":"telegram_invalid_token_x"})") << QString()
            << generic;
        QTest::newRow("unreachable by prefix under error")
            << 502 << QByteArray(R"({"error":"telegram_unreachable_timeout"})") << QString()
            << "I couldn't reach Telegram right now. Try again in a minute.";
        QTest::newRow("missing token") << 400 << QByteArray(R"({"message":"missing_bot_token"})")
                                       << QString() << "The bot token field was blank.";
        QTest::newRow("persist failed")
            << 500 << QByteArray(R"({"message":"telegram_persist_failed"})") << QString()
            << "Telegram checked out, but I couldn't save your bot token. Try again in a minute.";
        QTest::newRow("200 refusal is generic")
            << 200 << QByteArray(R"({"status":"error","message":"telegram_invalid_token"})")
            << QString() << generic;
    }

    void telegramReplies()
    {
        using namespace KeySetupWizardsTest;
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, done);
        QFETCH(QString, error);
        m_fixture.fake().on("POST", kTelegramPath, replyOf(status, body));
        auto* page = new TelegramSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        toEntryStep(page);
        typeInto(page->tokenField(), QStringLiteral(" ") + kBotToken + QStringLiteral(" "));
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
        if (done.isEmpty()) {
            QCOMPARE(page->step(), 1);
            QCOMPARE(errorShown(page), error);
            QVERIFY(!errorShown(page).contains(kBotToken));
            return;
        }
        QCOMPARE(page->step(), 2);
        QTRY_COMPARE(doneHeading(page), done);
        QCOMPARE(page->webhookNotRegistered(), done == QLatin1String("Bot token saved"));
        const auto posts = m_fixture.fake().requestsTo("POST", kTelegramPath);
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"botToken":"%1"})").arg(kBotToken));
        QVERIFY(!m_fixture.logText().contains(kBotToken));
        clickBackToSettings(page);
        QCOMPARE(page->result(), std::optional(true));
    }

    void telegramTokenNeedsAColon()
    {
        auto* page = new TelegramSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        SetupWizardTestSupport::toEntryStep(page);
        SetupWizardTestSupport::typeInto(page->tokenField(), QStringLiteral("123456789AAH"));
        QVERIFY(!page->primaryButton()->isEnabled());
        SetupWizardTestSupport::typeInto(page->tokenField(), QStringLiteral("   "));
        QVERIFY(!page->primaryButton()->isEnabled());
        SetupWizardTestSupport::typeInto(page->tokenField(), QStringLiteral("1:a"));
        QVERIFY(page->primaryButton()->isEnabled());
    }

    // Send code, then a code answered "password_needed", then the password: the login token
    // travels back with both and never reaches the log or the screen.
    void telegramUserWithPassword()
    {
        using namespace KeySetupWizardsTest;
        m_fixture.fake().on("POST", kSendCodePath,
                            FakeService::Reply::json({{"status", "success"},
                                                      {"loginToken", kLoginToken.toStdString()}}));
        m_fixture.fake().on("POST", kSignInPath,
                            FakeService::Reply::json({{"status", "password_needed"}}));
        m_fixture.fake().on("POST", kPasswordPath,
                            FakeService::Reply::json({{"status", "success"}})
                                .withDelay(std::chrono::milliseconds(200)));
        auto* page = new TelegramUserSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QCOMPARE(page->progressSegments().size(), qsizetype(4));
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Send code"));
        QVERIFY(!page->primaryButton()->isEnabled());
        QVERIFY(!page->backButton());
        typeInto(page->phoneField(), QStringLiteral("   "));
        QVERIFY(!page->primaryButton()->isEnabled());
        typeInto(page->phoneField(), QStringLiteral(" +91 98765 43210 "));
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 1, 5000);
        QVERIFY(page->hasLoginToken());
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Verify"));
        typeInto(page->codeField(), QStringLiteral(" 12345 "));
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        QVERIFY(!page->error());
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Finish"));
        typeInto(page->passwordField(), kTelegramPassword);
        page->primaryButton()->click();
        QVERIFY(page->isSubmitting());
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Verifying\u2026"));
        QVERIFY(!page->primaryButton()->isEnabled());
        QVERIFY(!page->backButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 3, 5000);
        QVERIFY(!page->bottomBar()->isVisibleTo(page));

        const auto sends = m_fixture.fake().requestsTo("POST", kSendCodePath);
        QCOMPARE(QString::fromStdString(sends.first().json().dump()),
                 QStringLiteral(R"({"phone":"+91 98765 43210"})"));
        const auto signIns = m_fixture.fake().requestsTo("POST", kSignInPath);
        QCOMPARE(QString::fromStdString(signIns.first().json().dump()),
                 QStringLiteral(R"({"loginToken":"%1","code":"12345"})").arg(kLoginToken));
        const auto passwords = m_fixture.fake().requestsTo("POST", kPasswordPath);
        QCOMPARE(QString::fromStdString(passwords.first().json().dump()),
                 QStringLiteral(R"({"loginToken":"%1","password":"%2"})")
                     .arg(kLoginToken, kTelegramPassword));
        QVERIFY2(!m_fixture.logText().contains(kLoginToken), qPrintable(m_fixture.logText()));
        QVERIFY(!m_fixture.logText().contains(kTelegramPassword.trimmed()));
        QVERIFY(!m_fixture.consoleText().contains(kLoginToken));
        for (const StyledTextLabel* label : page->findChildren<StyledTextLabel*>()) {
            QVERIFY(!label->text().contains(kLoginToken));
        }
        clickBackToSettings(page);
        QCOMPARE(page->result(), std::optional(true));
    }

    // Failures of each step: the table's text matched exactly, else the step's fallback; the
    // error stays when going back until the next request.
    void telegramUserFailures_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QString sendFallback =
            QStringLiteral("I couldn't reach Telegram to send a code. Try again in a minute.");
        const QString signInFallback =
            QStringLiteral("Something went wrong signing in. Try again in a minute.");
        const QString flood =
            QStringLiteral("Telegram is rate-limiting new logins for this number. "
                           "Wait a little while, then try again.");
        QTest::newRow("send: flood wait")
            << 0 << 429 << QByteArray(R"({"error":"telegram_user_flood_wait"})") << flood;
        QTest::newRow("send: flood wait with more text")
            << 0 << 429 << QByteArray(R"({"error":"telegram_user_flood_wait_30"})") << sendFallback;
        QTest::newRow("send: success without a token")
            << 0 << 200 << QByteArray(R"({"status":"success"})") << sendFallback;
        QTest::newRow("send: token not text")
            << 0 << 200 << QByteArray(R"({"status":"success","loginToken":42})") << sendFallback;
        QTest::newRow("send: missing phone")
            << 0 << 400 << QByteArray(R"({"message":"missing_phone"})")
            << "That doesn't look like a valid phone number. Include the country code, e.g. "
               "+91\u2026";
        QTest::newRow("code: flood wait")
            << 1 << 429 << QByteArray(R"({"error":"telegram_user_flood_wait"})") << flood;
        QTest::newRow("code: invalid")
            << 1 << 400 << QByteArray(R"({"message":"telegram_user_code_invalid"})")
            << "That code didn't match, or it expired. Double-check it, or go back and resend.";
        QTest::newRow("code: login timed out")
            << 1 << 400 << QByteArray(R"({"message":"invalid_login_token"})")
            << "This login timed out. Go back and start again from your phone number.";
        QTest::newRow("code: 200 refusal is the fallback")
            << 1 << 200
            << QByteArray(R"({"status":"error","message":"telegram_user_code_invalid"})")
            << signInFallback;
        QTest::newRow("code: transport failure")
            << 1 << 503 << QByteArray("down") << signInFallback;
    }

    void telegramUserFailures()
    {
        using namespace KeySetupWizardsTest;
        QFETCH(int, step);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        if (step == 0) {
            m_fixture.fake().on("POST", kSendCodePath, replyOf(status, body));
        } else {
            m_fixture.fake().on(
                "POST", kSendCodePath,
                FakeService::Reply::json({{"status", "success"}, {"loginToken", "t-1"}}));
            m_fixture.fake().on("POST", kSignInPath, replyOf(status, body));
        }
        auto* page = new TelegramUserSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        typeInto(page->phoneField(), QStringLiteral("+4915112345678"));
        page->primaryButton()->click();
        if (step == 1) {
            QTRY_COMPARE_WITH_TIMEOUT(page->step(), 1, 5000);
            typeInto(page->codeField(), QStringLiteral("12345"));
            page->primaryButton()->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
        QCOMPARE(page->step(), step);
        QTRY_VERIFY_WITH_TIMEOUT(!page->pager()->isSliding(), 2000);
        QCOMPARE(errorShown(page), text);
        if (step == 1) {
            // Still shown on the phone step until "Send code" runs again.
            page->backButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!page->pager()->isSliding(), 2000);
            QCOMPARE(page->step(), 0);
            QCOMPARE(errorShown(page), text);
        }
    }

    void mailgunInputChecks_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("apiKey");
        QTest::addColumn<QString>("signingKey");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all there") << "mg.shop.example"
                                   << "k"
                                   << "s" << true;
        QTest::newRow("domain without a dot") << "localhost"
                                              << "k"
                                              << "s" << false;
        QTest::newRow("blank api key") << "mg.shop.example"
                                       << "  "
                                       << "s" << false;
        QTest::newRow("blank signing key") << "mg.shop.example"
                                           << "k"
                                           << " " << false;
    }

    void mailgunInputChecks()
    {
        QFETCH(QString, domain);
        QFETCH(QString, apiKey);
        QFETCH(QString, signingKey);
        QFETCH(bool, enabled);
        auto* page = new MailgunSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        SetupWizardTestSupport::toEntryStep(page);
        SetupWizardTestSupport::typeInto(page->domainField(), domain);
        SetupWizardTestSupport::typeInto(page->apiKeyField(), apiKey);
        SetupWizardTestSupport::typeInto(page->signingKeyField(), signingKey);
        QCOMPARE(page->primaryButton()->isEnabled(), enabled);
    }

    // The body in its order with the region untouched ("us"), both secrets masked on screen and
    // in the log; "webhookRegistered": false leads to "Details saved".
    void mailgunSavedWithoutForwarding()
    {
        using namespace KeySetupWizardsTest;
        m_fixture.fake().on(
            "POST", kMailgunPath,
            FakeService::Reply::json({{"status", "success"}, {"webhookRegistered", false}}));
        auto* page = new MailgunSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        toEntryStep(page);
        QCOMPARE(page->region(), QStringLiteral("us"));
        QCOMPARE(page->regionControl()->value().toString(), QStringLiteral("us"));
        typeInto(page->domainField(), QStringLiteral(" mg.shop.example "));
        typeInto(page->apiKeyField(), kMailgunKey);
        typeInto(page->signingKeyField(), kSigningKey);
        for (ElegantTextField* field : {page->apiKeyField(), page->signingKeyField()}) {
            auto* line = qobject_cast<QLineEdit*>(field->editor());
            QVERIFY(line && line->echoMode() == QLineEdit::Password);
        }
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        QTRY_COMPARE(doneHeading(page), QStringLiteral("Details saved"));
        const auto posts = m_fixture.fake().requestsTo("POST", kMailgunPath);
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"apiKey":"%1","domain":"mg.shop.example","region":"us",)"
                                R"("webhookSigningKey":"%2"})")
                     .arg(kMailgunKey, kSigningKey));
        QVERIFY(!m_fixture.logText().contains(kMailgunKey));
        QVERIFY(!m_fixture.logText().contains(kSigningKey));
        QVERIFY(!m_fixture.consoleText().contains(kSigningKey));
    }

    // "EU" chosen, then a refusal: the region stays "eu" and goes out as such.
    void mailgunRegionSurvivesAFailure()
    {
        using namespace KeySetupWizardsTest;
        m_fixture.fake().on("POST", kMailgunPath,
                            replyOf(400, R"({"message":"mailgun_invalid_credentials"})"));
        auto* page = new MailgunSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        toEntryStep(page);
        typeInto(page->domainField(), QStringLiteral("mg.shop.example"));
        typeInto(page->apiKeyField(), kMailgunKey);
        typeInto(page->signingKeyField(), kSigningKey);
        ElegantSegmentedControl* region = page->regionControl();
        QTest::mouseClick(region, Qt::LeftButton, {}, region->segmentRect(1).center().toPoint());
        QCOMPARE(page->region(), QStringLiteral("eu"));
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
        QCOMPARE(
            errorShown(page),
            QStringLiteral("Those didn't check out with Mailgun. Double-check your API key and "
                           "domain, and that you picked the right region \u2014 a domain only "
                           "exists in one of US or EU."));
        QCOMPARE(page->region(), QStringLiteral("eu"));
        QCOMPARE(region->value().toString(), QStringLiteral("eu"));
        const auto posts = m_fixture.fake().requestsTo("POST", kMailgunPath);
        QCOMPARE(QString::fromStdString(posts.first().json().value("region", "")), "eu");
    }

    void gallery_data()
    {
        const QList<std::pair<const char*, const char*>> shots{{"razorpay", "generate"},
                                                               {"razorpay", "enter"},
                                                               {"razorpay", "checking"},
                                                               {"razorpay", "error"},
                                                               {"razorpay", "done"},
                                                               {"telegram", "create"},
                                                               {"telegram", "enter"},
                                                               {"telegram", "error"},
                                                               {"telegram", "done"},
                                                               {"telegram", "done_no_webhook"},
                                                               {"telegram_user", "phone"},
                                                               {"telegram_user", "code"},
                                                               {"telegram_user", "code_error"},
                                                               {"telegram_user", "password"},
                                                               {"telegram_user", "done"},
                                                               {"mailgun", "find"},
                                                               {"mailgun", "enter"},
                                                               {"mailgun", "error"},
                                                               {"mailgun", "done"},
                                                               {"mailgun", "done_no_webhook"}};
        SetupWizardTestSupport::addShotRows(shots);
    }

    void gallery()
    {
        using namespace KeySetupWizardsTest;
        QFETCH(QString, wizard);
        QFETCH(QString, state);
        QFETCH(bool, dark);
        SetupWizardFrame* page = nullptr;
        const OneCheckWizard* oneCheck = nullptr;
        if (wizard == QLatin1String("telegram_user")) {
            m_fixture.fake().on(
                "POST", kSendCodePath,
                FakeService::Reply::json({{"status", "success"}, {"loginToken", "t-1"}}));
            m_fixture.fake().on("POST", kSignInPath,
                                state == QLatin1String("code_error")
                                    ? replyOf(400, R"({"message":"telegram_user_code_invalid"})")
                                    : FakeService::Reply::json({{"status", "password_needed"}}));
            m_fixture.fake().on("POST", kPasswordPath,
                                FakeService::Reply::json({{"status", "success"}}));
            page = new TelegramUserSetupPage;
        } else {
            oneCheck = &oneCheckWizards().at(wizard);
            FakeService::Reply reply = FakeService::Reply::json({{"status", "success"}});
            if (state.endsWith(QLatin1String("no_webhook"))) {
                reply =
                    FakeService::Reply::json({{"status", "success"}, {"webhookRegistered", false}});
            } else if (state == QLatin1String("checking")) {
                reply = FakeService::Reply::hanging();
            } else if (state == QLatin1String("error")) {
                reply = replyOf(400, oneCheck->refusal);
            }
            m_fixture.fake().on("POST", oneCheck->path, reply);
            page = oneCheck->make();
        }
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, 1.0);
        const QStringList first{QStringLiteral("generate"), QStringLiteral("create"),
                                QStringLiteral("find"), QStringLiteral("phone")};
        if (auto* user = qobject_cast<TelegramUserSetupPage*>(page)) {
            typeInto(user->phoneField(), QStringLiteral("+91 98765 43210"));
            if (state != QLatin1String("phone")) {
                user->primaryButton()->click();
                QTRY_COMPARE_WITH_TIMEOUT(user->step(), 1, 5000);
                typeInto(user->codeField(), QStringLiteral("12345"));
            }
            if (state != QLatin1String("phone") && state != QLatin1String("code")) {
                user->primaryButton()->click();
                QTRY_VERIFY_WITH_TIMEOUT(!user->isSubmitting(), 5000);
            }
            if (state == QLatin1String("done")) {
                QTRY_COMPARE_WITH_TIMEOUT(user->step(), 2, 5000);
                typeInto(user->passwordField(), QStringLiteral("secret"));
                user->primaryButton()->click();
                QTRY_COMPARE_WITH_TIMEOUT(user->step(), 3, 5000);
            }
        } else if (!first.contains(state)) {
            toEntryStep(page);
            oneCheck->fill(page);
            if (state != QLatin1String("enter")) {
                page->primaryButton()->click();
                if (state != QLatin1String("checking")) {
                    QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
                }
            }
        }
        SetupWizardTestSupport::saveShot(host.get(), page->pager(),
                                         QStringLiteral("setup_wizard_") + wizard +
                                             QLatin1Char('_') + state,
                                         dark, QSize(1000, 900));
    }
};

KELD_TEST(TestKeySetupWizards);
#include "tst_connector_setup_wizards_keys.moc"
