#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/settings/setup_wizard_test_support.h"

#include "pages/settings/connectors/twilio_setup_page.h"
#include "pages/settings/connectors/wordpress_setup_page.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "utils/key_setup_rules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace SetupWizardsTest {

const QString kTwilioPath = QStringLiteral("/oauth/twilio-key-setup");
const QString kWordPressPath = QStringLiteral("/oauth/wordpress-key-setup");
const QString kSid = QStringLiteral("AC") + QString(32, QLatin1Char('a'));
const QString kToken = QStringLiteral("T0KEN-SECRET-") + QString(19, QLatin1Char('z'));
const QString kAppPassword = QStringLiteral("abcd EFGH ijkl MNOP qrst UVWX");

using namespace SetupWizardTestSupport;

void fillTwilio(TwilioSetupPage* page, const QString& sid = kSid, const QString& token = kToken)
{
    toEntryStep(page);
    typeInto(page->accountSidField(), sid);
    typeInto(page->authTokenField(), token);
}

void fillWordPress(WordPressSetupPage* page, const QString& site, const QString& user,
                   const QString& password)
{
    toEntryStep(page);
    typeInto(page->siteUrlField(), site);
    typeInto(page->usernameField(), user);
    typeInto(page->appPasswordField(), password);
}

} // namespace SetupWizardsTest

class TestConnectorSetupWizards final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
    }

    void cleanup() { m_fixture.tearDown(); }

    // The frame: Back absent on step 0, "Continue" always enabled, the bar reached so far in the
    // accent, and steps outside the range change nothing.
    void frameStepsAndProgress()
    {
        auto* page = new TwilioSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QCOMPARE(page->step(), 0);
        QVERIFY(!page->backButton());
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Continue"));
        QVERIFY(page->primaryButton()->isEnabled());
        QCOMPARE(page->progressSegments().size(), qsizetype(3));
        page->primaryButton()->click();
        QCOMPARE(page->step(), 1);
        QVERIFY(page->isSegmentReached(1) && !page->isSegmentReached(2));
        QVERIFY(page->backButton() && page->backButton()->isEnabled());
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Test and save"));
        QVERIFY(!page->primaryButton()->isEnabled());
        page->go(-1);
        page->go(3);
        QCOMPARE(page->step(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!page->pager()->isSliding(), 2000);
        QCOMPARE(page->pager()->page(), 1);
        page->backButton()->click();
        QCOMPARE(page->step(), 0);
        QVERIFY(!page->backButton());
    }

    void twilioInputChecks_data()
    {
        QTest::addColumn<QString>("sid");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("warning");
        const QString token32(32, QLatin1Char('t'));
        QTest::newRow("sid of 34") << SetupWizardsTest::kSid << token32 << true << false;
        QTest::newRow("sid of 33") << SetupWizardsTest::kSid.left(33) << token32 << false << true;
        QTest::newRow("sid of 35")
            << SetupWizardsTest::kSid + QLatin1Char('a') << token32 << false << true;
        QTest::newRow("sid without AC")
            << QStringLiteral("XY") + QString(32, QLatin1Char('a')) << token32 << false << true;
        QTest::newRow("empty sid has no warning") << QString() << token32 << false << false;
        QTest::newRow("token of 31")
            << SetupWizardsTest::kSid << token32.left(31) << false << false;
        QTest::newRow("token of 33")
            << SetupWizardsTest::kSid << token32 + QLatin1Char('t') << false << false;
        QTest::newRow("blanks around both") << QStringLiteral("  ") + SetupWizardsTest::kSid + "\t"
                                            << QStringLiteral(" ") + token32 + " " << true << false;
    }

    void twilioInputChecks()
    {
        using namespace SetupWizardsTest;
        QFETCH(QString, sid);
        QFETCH(QString, token);
        QFETCH(bool, enabled);
        QFETCH(bool, warning);
        auto* page = new TwilioSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        fillTwilio(page, sid, token);
        QCOMPARE(page->primaryButton()->isEnabled(), enabled);
        QCOMPARE(page->accountSidWarning()->isVisibleTo(page), warning);
        QCOMPARE(page->canSubmit(), enabled);
    }

    // Codes are read only from error statuses; the unreachable ones by prefix, the others
    // exactly.
    void twilioFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QString generic =
            QStringLiteral("Something went wrong saving your credentials. Try again in a minute.");
        QTest::newRow("invalid credentials")
            << 400 << QByteArray(R"({"message":"twilio_invalid_credentials"})")
            << "Those didn't authenticate with Twilio. Double-check you copied the whole Account "
               "SID and Auth Token from the Console.";
        QTest::newRow("upstream error with a suffix")
            << 502 << QByteArray(R"({"message":"twilio_upstream_error_502"})")
            << "I couldn't reach Twilio right now. Try again in a minute.";
        QTest::newRow("code under error") << 400 << QByteArray(R"({"error":"missing_credentials"})")
                                          << "The Account SID or Auth Token field was blank.";
        QTest::newRow("persist failed")
            << 500 << QByteArray(R"({"message":"twilio_persist_failed"})")
            << "Twilio checked out, but I couldn't save your credentials. Try again in a minute.";
        QTest::newRow("invalid credentials is exact")
            << 400 << QByteArray(R"({"message":"twilio_invalid_credentials_2"})") << generic;
        QTest::newRow("200 refusal is generic")
            << 200 << QByteArray(R"({"status":"error","message":"twilio_invalid_credentials"})")
            << generic;
        QTest::newRow("body not an object") << 500 << QByteArray("twilio_unreachable") << generic;
    }

    void twilioFailures()
    {
        using namespace SetupWizardsTest;
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_fixture.fake().on("POST", kTwilioPath,
                            FakeService::Reply::bytes(body, status, "application/json"));
        auto* page = new TwilioSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        fillTwilio(page);
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
        QCOMPARE(page->step(), 1);
        QCOMPARE(errorShown(page), text);
        QCOMPARE(page->accountSidField()->text(), kSid);
        // The panel never repeats the secret or the raw reply.
        QVERIFY(!errorShown(page).contains(kToken));
        page->backButton()->click();
        page->primaryButton()->click();
        QCOMPARE(errorShown(page), text);
    }

    // While checking, Back and the primary button are disabled; the secret is masked in the
    // request log; a reply without "webhookUrl" still closes with true.
    void twilioSavedWithoutAddress()
    {
        using namespace SetupWizardsTest;
        m_fixture.fake().on("POST", kTwilioPath,
                            FakeService::Reply::json({{"status", "success"}})
                                .withDelay(std::chrono::milliseconds(300)));
        auto* page = new TwilioSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QSignalSpy finished(page, &SetupWizardFrame::finished);
        fillTwilio(page, QStringLiteral(" ") + kSid + QStringLiteral(" "),
                   kToken + QStringLiteral("  "));
        page->primaryButton()->click();
        QVERIFY(page->isSubmitting());
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Checking\u2026"));
        QVERIFY(!page->primaryButton()->isEnabled());
        QVERIFY(!page->backButton()->isEnabled());
        QVERIFY(page->busyBlock()->isVisibleTo(page));
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        const auto posts = m_fixture.fake().requestsTo("POST", kTwilioPath);
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"accountSid":"%1","authToken":"%2"})").arg(kSid, kToken));
        QVERIFY(!m_fixture.logText().contains(kToken));
        QVERIFY(!m_fixture.consoleText().contains(kToken));
        QVERIFY2(m_fixture.logText().contains(QStringLiteral("authToken: ***")),
                 qPrintable(m_fixture.logText()));
        QVERIFY(!page->bottomBar()->isVisibleTo(page));
        QVERIFY(!page->backButton());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("twilio-missing-address")));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("twilio-address-card")));
        QVERIFY(!page->result());
        page->findChild<QAbstractButton*>(QStringLiteral("setup-back-to-settings"))->click();
        QCOMPARE(page->result(), std::optional(true));
        QCOMPARE(finished.size(), 1);
    }

    // The address card copies the address alone, as plain text.
    void twilioCopiesOnlyTheAddress()
    {
        using namespace SetupWizardsTest;
        const QString address = QStringLiteral("https://hooks.example.test/twilio/u-1");
        m_fixture.fake().on("POST", kTwilioPath,
                            FakeService::Reply::json({{"status", "success"},
                                                      {"webhookUrl", address.toStdString()},
                                                      {"accountSid", kSid.toStdString()}}));
        auto* page = new TwilioSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        fillTwilio(page);
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        QCOMPARE(page->webhookUrl(), std::optional(address));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("twilio-warning-critical")));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("twilio-warning-info")));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        page->findChild<QAbstractButton*>(QStringLiteral("twilio-copy-address"))->click();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(data->text(), address);
        QTRY_COMPARE_WITH_TIMEOUT(shownToastTitles(),
                                  QStringList{QStringLiteral("Copied \u2014 paste it into Twilio")},
                                  2000);
    }

    void wordPressInputChecks_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("six groups with spaces") << "https://shop.example"
                                                << "ana" << SetupWizardsTest::kAppPassword << true;
        QTest::newRow("site without a dot") << "https://localhost"
                                            << "ana" << SetupWizardsTest::kAppPassword << false;
        QTest::newRow("site with an inner blank")
            << "shop .example"
            << "ana" << SetupWizardsTest::kAppPassword << false;
        QTest::newRow("blank user") << "shop.example"
                                    << "   " << SetupWizardsTest::kAppPassword << false;
        QTest::newRow("fifteen characters") << "shop.example"
                                            << "ana"
                                            << "abcdefghijklmno" << false;
        QTest::newRow("sixteen with spaces around") << "shop.example"
                                                    << "ana"
                                                    << " abcd efgh ijkl mnop " << true;
    }

    void wordPressInputChecks()
    {
        using namespace SetupWizardsTest;
        QFETCH(QString, site);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        auto* page = new WordPressSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        fillWordPress(page, site, user, password);
        QCOMPARE(page->primaryButton()->isEnabled(), enabled);
    }

    // The password goes out with its inner spaces (ends trimmed) and is masked in the log; roles
    // that can only write drafts show the note.
    void wordPressRoles_data()
    {
        QTest::addColumn<QByteArray>("roles");
        QTest::addColumn<bool>("cannotPublish");
        QTest::newRow("subscriber and contributor in capitals")
            << QByteArray(R"(["Subscriber","CONTRIBUTOR"])") << true;
        QTest::newRow("one subscriber in capitals") << QByteArray(R"(["SUBSCRIBER"])") << true;
        QTest::newRow("contributor and editor")
            << QByteArray(R"(["contributor","editor"])") << false;
        QTest::newRow("empty list") << QByteArray("[]") << false;
        QTest::newRow("not a list") << QByteArray(R"("SUBSCRIBER")") << false;
        QTest::newRow("absent") << QByteArray() << false;
    }

    void wordPressRoles()
    {
        using namespace SetupWizardsTest;
        QFETCH(QByteArray, roles);
        QFETCH(bool, cannotPublish);
        QByteArray body = R"({"status":"success")";
        if (!roles.isEmpty()) {
            body += R"(,"roles":)" + roles;
        }
        body += "}";
        m_fixture.fake().on("POST", kWordPressPath,
                            FakeService::Reply::bytes(body, 200, "application/json"));
        auto* page = new WordPressSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        fillWordPress(page, QStringLiteral(" https://shop.example "), QStringLiteral(" ana "),
                      QStringLiteral("  ") + kAppPassword + QStringLiteral(" "));
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        const auto posts = m_fixture.fake().requestsTo("POST", kWordPressPath);
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"siteUrl":"https://shop.example","username":"ana",)"
                                R"("applicationPassword":"%1"})")
                     .arg(kAppPassword));
        QVERIFY(!m_fixture.logText().contains(kAppPassword));
        QVERIFY(m_fixture.logText().contains(QStringLiteral("applicationPassword: ***")));
        QCOMPARE(page->cannotPublish(), cannotPublish);
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("wordpress-cannot-publish")) != nullptr,
                 cannotPublish);
        page->findChild<QAbstractButton*>(QStringLiteral("setup-back-to-settings"))->click();
        QCOMPARE(page->result(), std::optional(true));
    }

    void wordPressFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("rest not found")
            << 404 << QByteArray(R"({"message":"wordpress_rest_not_found"})")
            << "I couldn't find your website's REST API. Go to Settings \u2192 Permalinks in "
               "wp-admin, choose anything other than \"Plain\", and save \u2014 then try again.";
        QTest::newRow("upstream error under error")
            << 502 << QByteArray(R"({"error":"wordpress_upstream_error_timeout"})")
            << "I couldn't reach your website right now. Double-check the site address, then try "
               "again in a minute.";
        QTest::newRow("invalid site names the sample")
            << 400 << QByteArray(R"({"message":"wordpress_invalid_site_url"})")
            << QStringLiteral("That doesn't look like a valid website address. It should look "
                              "like ") +
                   QLatin1String(KeySetupRules::kWordPressExampleSite) + QLatin1Char('.');
        QTest::newRow("accepted status, refused body")
            << 200 << QByteArray(R"({"status":"pending"})")
            << "Something went wrong saving your credentials. Try again in a minute.";
    }

    void wordPressFailures()
    {
        using namespace SetupWizardsTest;
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_fixture.fake().on("POST", kWordPressPath,
                            FakeService::Reply::bytes(body, status, "application/json"));
        auto* page = new WordPressSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        fillWordPress(page, QStringLiteral("shop.example"), QStringLiteral("ana"), kAppPassword);
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
        QCOMPARE(page->step(), 1);
        QCOMPARE(errorShown(page), text);
        QCOMPARE(page->appPasswordField()->text(), kAppPassword);
    }

    void gallery_data()
    {
        const QList<std::pair<const char*, const char*>> shots{
            {"twilio", "find"},          {"twilio", "enter"},    {"twilio", "checking"},
            {"twilio", "error"},         {"twilio", "done"},     {"twilio", "done_no_address"},
            {"wordpress", "find"},       {"wordpress", "enter"}, {"wordpress", "error"},
            {"wordpress", "done_drafts"}};
        SetupWizardTestSupport::addShotRows(shots);
    }

    void gallery()
    {
        using namespace SetupWizardsTest;
        QFETCH(QString, wizard);
        QFETCH(QString, state);
        QFETCH(bool, dark);
        const bool twilio = wizard == QLatin1String("twilio");
        FakeService::Reply reply = FakeService::Reply::json(
            {{"status", "success"}, {"webhookUrl", "https://hooks.example.test/twilio/u-1"}});
        if (state == QLatin1String("error")) {
            reply = FakeService::Reply::json(
                {{"message", twilio ? "twilio_invalid_credentials" : "wordpress_forbidden"}}, 403);
        } else if (state == QLatin1String("checking")) {
            reply = FakeService::Reply::hanging();
        } else if (state == QLatin1String("done_no_address")) {
            reply = FakeService::Reply::json({{"status", "success"}});
        } else if (state == QLatin1String("done_drafts")) {
            reply = FakeService::Reply::json({{"status", "success"}, {"roles", {"contributor"}}});
        }
        m_fixture.fake().on("POST", twilio ? kTwilioPath : kWordPressPath, reply);
        SetupWizardFrame* page = nullptr;
        if (twilio) {
            page = new TwilioSetupPage;
        } else {
            page = new WordPressSetupPage;
        }
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1000)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, 1.0);
        if (state != QLatin1String("find")) {
            if (twilio) {
                fillTwilio(static_cast<TwilioSetupPage*>(page), kSid.left(33), kToken);
                if (state != QLatin1String("enter")) {
                    typeInto(static_cast<TwilioSetupPage*>(page)->accountSidField(), kSid);
                }
            } else {
                fillWordPress(static_cast<WordPressSetupPage*>(page),
                              QStringLiteral("https://shop.example"), QStringLiteral("ana"),
                              kAppPassword);
            }
        }
        if (state != QLatin1String("find") && state != QLatin1String("enter")) {
            page->primaryButton()->click();
            if (state != QLatin1String("checking")) {
                QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
            }
        }
        SetupWizardTestSupport::saveShot(host.get(), page->pager(),
                                         QStringLiteral("setup_wizard_") + wizard +
                                             QLatin1Char('_') + state,
                                         dark, QSize(1100, 1000));
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestConnectorSetupWizards);
#include "tst_connector_setup_wizards.moc"
