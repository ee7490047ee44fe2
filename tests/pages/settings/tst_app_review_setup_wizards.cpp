#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/settings/setup_wizard_test_support.h"

#include "pages/settings/connectors/app_store_connect_setup_page.h"
#include "pages/settings/connectors/google_play_console_setup_page.h"
#include "pages/settings/connectors/key_file_loading.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace AppReviewWizardsTest {

using namespace SetupWizardTestSupport;

const QString kAscSetup = QStringLiteral("/oauth/asc-key-setup");
const QString kAscProvision = QStringLiteral("/oauth/asc-provision");
const QString kPlaySetup = QStringLiteral("/oauth/play-key-setup");
const QString kPlayProvision = QStringLiteral("/oauth/play-provision");
const QString kIssuer = QStringLiteral("69a6de70-03db-47e3-e053-5b8c7c11a4d1");
const QString kKeyId = QStringLiteral("2X9R4HXF34");
const QString kPemBody = QStringLiteral("MIGTAgEAMBMGByqGSM49SECRETKEYBODY");
const QString kPem = QStringLiteral("-----BEGIN PRIVATE KEY-----\n") + kPemBody +
                     QStringLiteral("\n-----END PRIVATE KEY-----");
const QString kEmail = QStringLiteral("reviews@project.iam.gserviceaccount.com");
const QString kPackage = QStringLiteral("com.example.my_app2");

QString serviceAccountJson(
    const QString& type = QStringLiteral("service_account"), const QString& email = kEmail,
    const QString& key = QStringLiteral(
        "-----BEGIN PRIVATE KEY-----\\nSECRETKEYBODY\\n-----END PRIVATE KEY-----\\n"))
{
    return QStringLiteral(
               "{\n  \"type\": \"%1\",\n  \"client_email\": \"%2\",\n  \"private_key\": \"%3\"\n}")
        .arg(type, email, key);
}

// Files the picker hands over; the path of the next pick ("" cancels).
struct Picks {
    QTemporaryDir dir;
    QString next;

    Picks()
    {
        KeyFileLoading::setPicker(
            [this](QWidget*, const QString&, const QStringList&) { return next; });
    }
    ~Picks() { KeyFileLoading::setPicker({}); }

    QString write(const QString& name, const QByteArray& contents)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return path;
    }
};

bool shows(QWidget* root, const QString& text)
{
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (label->isVisibleTo(root) && label->text().contains(text)) {
            return true;
        }
    }
    return false;
}

QString textOf(QWidget* root, const char* name)
{
    auto* label = root->findChild<StyledTextLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

void toCredentials(SetupWizardFrame* page)
{
    page->primaryButton()->click();
    page->primaryButton()->click();
    finishAnimations(page->pager());
    QTRY_VERIFY_WITH_TIMEOUT(!page->pager()->isSliding(), 2000);
    QCOMPARE(page->step(), 2);
}

void fillAsc(AppStoreConnectSetupPage* page)
{
    toCredentials(page);
    typeInto(page->issuerIdField(), kIssuer);
    typeInto(page->keyIdField(), kKeyId);
    QGuiApplication::clipboard()->setText(QStringLiteral("  ") + kPem + QStringLiteral("\n"));
    page->pasteP8FromClipboard();
}

void fillPlay(GooglePlayConsoleSetupPage* page)
{
    toCredentials(page);
    QGuiApplication::clipboard()->setText(serviceAccountJson());
    page->pasteJsonFromClipboard();
    typeInto(page->packageNameField(), kPackage);
}

bool noSecretOnScreen(QWidget* page, const QString& secret)
{
    for (const StyledTextLabel* label : page->findChildren<StyledTextLabel*>()) {
        if (label->text().contains(secret)) {
            return false;
        }
    }
    for (const ElegantTextField* field : page->findChildren<ElegantTextField*>()) {
        if (field->text().contains(secret)) {
            return false;
        }
    }
    return true;
}

} // namespace AppReviewWizardsTest

class TestAppReviewSetupWizards final : public SetupWizardTestSupport::WizardServiceTestCase {
    Q_OBJECT
private Q_SLOTS:
    void ascFormChecks_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("keyId");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<bool>("enabled");
        const QString issuer20(20, QLatin1Char('i'));
        QTest::newRow("complete") << issuer20 << "ABCDEFGH" << true << true;
        QTest::newRow("issuer of 19") << issuer20.left(19) << "ABCDEFGH" << true << false;
        QTest::newRow("key id of 7") << issuer20 << "ABCDEFG" << true << false;
        QTest::newRow("no key") << issuer20 << "ABCDEFGH" << false << false;
    }

    void ascFormChecks()
    {
        using namespace AppReviewWizardsTest;
        QFETCH(QString, issuer);
        QFETCH(QString, keyId);
        QFETCH(bool, withKey);
        QFETCH(bool, enabled);
        auto* page = new AppStoreConnectSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QCOMPARE(page->progressSegments().size(), qsizetype(5));
        toCredentials(page);
        typeInto(page->issuerIdField(), issuer);
        typeInto(page->keyIdField(), keyId);
        if (withKey) {
            QGuiApplication::clipboard()->setText(kPem);
            page->pasteP8FromClipboard();
        }
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Validate"));
        QCOMPARE(page->primaryButton()->isEnabled(), enabled);
    }

    // Loading the key: a file without the end marker, an empty clipboard or one without the
    // markers are refused and keep the key loaded before; "Clear" forgets it.
    void ascKeyLoading()
    {
        using namespace AppReviewWizardsTest;
        Picks picks;
        auto* page = new AppStoreConnectSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        toCredentials(page);
        picks.next = picks.write(QStringLiteral("AuthKey_2X9R4HXF34.p8"), kPem.toUtf8());
        page->pickP8File();
        QCOMPARE(page->keySource(), std::optional(QStringLiteral("AuthKey_2X9R4HXF34.p8")));
        QVERIFY(page->hasPrivateKey());
        QVERIFY(noSecretOnScreen(page, kPemBody));

        picks.next = picks.write(QStringLiteral("half.p8"),
                                 QByteArray("-----BEGIN PRIVATE KEY-----\nabc\n"));
        page->pickP8File();
        QCOMPARE(page->keyError(), std::optional(QStringLiteral(
                                       "That doesn't look like an App Store Connect .p8 key. "
                                       "Expected BEGIN/END PRIVATE KEY markers.")));
        QCOMPARE(page->keySource(), std::optional(QStringLiteral("AuthKey_2X9R4HXF34.p8")));

        picks.next = picks.write(QStringLiteral("big.p8"),
                                 kPem.toUtf8() + QByteArray(KeyFileLoading::kMaxBytes, 'x'));
        page->pickP8File();
        QVERIFY(page->keyError()->startsWith(QStringLiteral("Could not read the file: ")));
        picks.next = picks.write(QStringLiteral("empty.p8"), QByteArray());
        page->pickP8File();
        QCOMPARE(page->keyError(),
                 std::optional(
                     QStringLiteral("Could not read the file. Try again or paste the contents.")));
        picks.next.clear();
        page->pickP8File();
        QVERIFY(!page->keyError());

        QGuiApplication::clipboard()->setText(QStringLiteral("   "));
        page->pasteP8FromClipboard();
        QCOMPARE(page->keyError(), std::optional(QStringLiteral("Clipboard is empty.")));
        QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
        page->pasteP8FromClipboard();
        QCOMPARE(page->keyError(),
                 std::optional(QStringLiteral("Clipboard doesn't have a private key. Copy the full "
                                              "file contents including BEGIN/END.")));
        QCOMPARE(page->keySource(), std::optional(QStringLiteral("AuthKey_2X9R4HXF34.p8")));

        typeInto(page->issuerIdField(), kIssuer);
        typeInto(page->keyIdField(), kKeyId);
        QVERIFY(page->primaryButton()->isEnabled());
        page->findChild<QAbstractButton*>(QStringLiteral("key-source-clear"))->click();
        QVERIFY(!page->keySource());
        QVERIFY(!page->hasPrivateKey());
        QVERIFY(!page->primaryButton()->isEnabled());
    }

    // Validation with two apps: both start picked; unpicking one reads "Connect 1 app"; the
    // provisioning closes the page with true. The key is masked in the log.
    void ascValidatesAndProvisions()
    {
        using namespace AppReviewWizardsTest;
        m_fixture.fake().on(
            "POST", kAscSetup,
            FakeService::Reply::json(
                {{"ok", true},
                 {"connectionId", "c-1"},
                 {"apps",
                  ordered_json::array({{{"id", "a1"}, {"name", "Shop"}, {"bundleId", "com.shop"}},
                                       {{"id", 2}, {"bundleId", 7}},
                                       "not an app"})}})
                .withDelay(std::chrono::milliseconds(150)));
        m_fixture.fake().on("POST", kAscProvision, FakeService::Reply::json({{"ok", true}}));
        auto* page = new AppStoreConnectSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QSignalSpy finished(page, &SetupWizardFrame::finished);
        fillAsc(page);
        page->primaryButton()->click();
        QCOMPARE(page->step(), 3);
        QVERIFY(!page->bottomBar()->isVisibleTo(page));
        QTRY_VERIFY_WITH_TIMEOUT(page->isSubmitting(), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 4, 5000);
        QCOMPARE(page->apps().size(), qsizetype(2));
        QCOMPARE(page->apps().at(1).name, QStringLiteral("Unnamed app"));
        QCOMPARE(page->apps().at(1).id, QStringLiteral("2"));
        QVERIFY(!page->apps().at(1).bundleId);
        QCOMPARE(page->selectedAppIds(), (QStringList{QStringLiteral("a1"), QStringLiteral("2")}));
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Connect 2 apps"));
        auto* card = page->findChild<QWidget*>(QStringLiteral("asc-app-2"));
        QVERIFY(card);
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Space);
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Connect 1 app"));
        const auto validations = m_fixture.fake().requestsTo("POST", kAscSetup);
        QCOMPARE(QString::fromStdString(validations.first().json().value("privateKeyPem", "")),
                 kPem);
        QVERIFY(!m_fixture.logText().contains(kPemBody));
        QVERIFY(!m_fixture.consoleText().contains(kPemBody));
        QVERIFY(noSecretOnScreen(page, kPemBody));
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        QCOMPARE(page->result(), std::optional(true));
        const auto provisions = m_fixture.fake().requestsTo("POST", kAscProvision);
        QCOMPARE(QString::fromStdString(provisions.first().json().dump()),
                 QStringLiteral(R"({"connectionId":"c-1","appIds":["a1"]})"));
    }

    void ascValidationFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QString notReady = QStringLiteral(
            "I can't reach the App Store Connect setup endpoint on our side yet \u2014 your "
            "credentials look right, but the backend route hasn't shipped. Let support know and "
            "they'll wire it.");
        QTest::newRow("ok false without error")
            << 200 << QByteArray(R"({"ok":false})") << "ASC key validation failed";
        QTest::newRow("ok as text") << 200 << QByteArray(R"({"ok":"true","connectionId":"c"})")
                                    << "ASC key validation failed";
        QTest::newRow("refusal as sent")
            << 200 << QByteArray(R"({"ok":false,"error":"Key revoked by Apple"})")
            << "Key revoked by Apple";
        QTest::newRow("ok without a connection")
            << 200 << QByteArray(R"({"ok":true,"apps":[]})") << "ASC key validation failed";
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"nope"})") << notReady;
        QTest::newRow("501") << 501 << QByteArray() << notReady;
        QTest::newRow("500") << 500 << QByteArray() << "The service answered 500";
    }

    void ascValidationFailures()
    {
        using namespace AppReviewWizardsTest;
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_fixture.fake().on("POST", kAscSetup,
                            FakeService::Reply::bytes(body, status, "application/json"));
        auto* page = new AppStoreConnectSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        fillAsc(page);
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page->error().has_value(), 5000);
        QCOMPARE(page->step(), 3);
        QCOMPARE(*page->error(), text);
        // The validation step is on screen once the slide to it has ended.
        finishAnimations(page->pager());
        QVERIFY(shows(page, QStringLiteral("Couldn't validate")));
        QCOMPARE(textOf(page->pager()->pageAt(3), "validation-error"), text);
        page->findChild<QAbstractButton*>(QStringLiteral("back-to-credentials"))->click();
        QCOMPARE(page->step(), 2);
        QVERIFY(!page->connectionId());
    }

    // No apps: the empty state, and the button asks for a pick.
    void ascWithoutApps()
    {
        using namespace AppReviewWizardsTest;
        m_fixture.fake().on("POST", kAscSetup,
                            FakeService::Reply::json({{"ok", true}, {"connectionId", "c-1"}}));
        auto* page = new AppStoreConnectSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        fillAsc(page);
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 4, 5000);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("asc-no-apps")));
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Pick at least one app"));
        QVERIFY(!page->primaryButton()->isEnabled());
        QVERIFY(page->backButton() && page->backButton()->isEnabled());
    }

    void playEmail_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("found");
        using AppReviewWizardsTest::serviceAccountJson;
        QTest::newRow("service account") << serviceAccountJson() << true;
        QTest::newRow("user type")
            << serviceAccountJson(QStringLiteral("authorized_user")) << false;
        QTest::newRow("empty e-mail")
            << serviceAccountJson(QStringLiteral("service_account"), QString()) << false;
        QTest::newRow("key without the begin label")
            << serviceAccountJson(QStringLiteral("service_account"), AppReviewWizardsTest::kEmail,
                                  QStringLiteral("MIIB"))
            << false;
        QTest::newRow("not JSON") << "{ type: service_account" << false;
        QTest::newRow("a list") << "[1]" << false;
    }

    void playEmail()
    {
        QFETCH(QString, json);
        QFETCH(bool, found);
        const std::optional<QString> email =
            GooglePlayConsoleSetupPage::extractServiceAccountEmail(json);
        QCOMPARE(email.has_value(), found);
        if (found) {
            QCOMPARE(*email, AppReviewWizardsTest::kEmail);
        }
    }

    void playPackageNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("dotted") << "com.example.app" << true;
        QTest::newRow("underscores and digits") << "com.my_app2.v3" << true;
        QTest::newRow("capital") << "com.Example.app" << false;
        QTest::newRow("leading digit") << "1com.example" << false;
        QTest::newRow("no dot") << "example" << false;
    }

    void playPackageNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(GooglePlayConsoleSetupPage::packageNameRe().match(name).hasMatch(), valid);
    }

    // A cancelled pick after a key keeps the key and its label but forgets the e-mail, so
    // "Validate" turns off.
    void playCancelledPickForgetsTheEmail()
    {
        using namespace AppReviewWizardsTest;
        Picks picks;
        auto* page = new GooglePlayConsoleSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        toCredentials(page);
        picks.next = picks.write(QStringLiteral("key.json"), serviceAccountJson().toUtf8());
        page->pickJsonFile();
        typeInto(page->packageNameField(), kPackage);
        QCOMPARE(page->serviceAccountEmail(), std::optional(kEmail));
        QTRY_VERIFY(shows(page, QStringLiteral("Service Account: ") + kEmail));
        QVERIFY(page->primaryButton()->isEnabled());
        QVERIFY(noSecretOnScreen(page, QStringLiteral("SECRETKEYBODY")));
        picks.next.clear();
        page->pickJsonFile();
        QCOMPARE(page->keySource(), std::optional(QStringLiteral("key.json")));
        QVERIFY(page->hasJsonKey());
        QVERIFY(!page->serviceAccountEmail());
        QVERIFY(!page->primaryButton()->isEnabled());
        QGuiApplication::clipboard()->setText(serviceAccountJson(QStringLiteral("user")));
        page->pasteJsonFromClipboard();
        QCOMPARE(page->keyError(),
                 std::optional(QStringLiteral("Clipboard doesn't have a Service Account JSON. Copy "
                                              "the full file contents.")));
    }

    void playValidationFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("403 names the package and the e-mail")
            << 403 << QByteArray(R"({"error":"forbidden"})")
            << QStringLiteral("Your Service Account doesn't have access to '") +
                   AppReviewWizardsTest::kPackage +
                   QStringLiteral(
                       "' in Play Console. Open Play Console \u2192 Users and permissions "
                       "\u2192 Invite new users, paste ") +
                   AppReviewWizardsTest::kEmail +
                   QStringLiteral(", and give them at least 'View app information' permission.");
        QTest::newRow("404")
            << 404 << QByteArray()
            << "I can't reach the Play Console setup endpoint on our side yet \u2014 "
               "your credentials look right, but the backend route hasn't shipped. "
               "Let support know and they'll wire it.";
        QTest::newRow("ok false") << 200 << QByteArray(R"({"ok":false})") << "Validation failed";
        QTest::newRow("app name not text")
            << 200 << QByteArray(R"({"ok":true,"connectionId":"c","app":{"name":5}})")
            << "Validation failed";
    }

    void playValidationFailures()
    {
        using namespace AppReviewWizardsTest;
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_fixture.fake().on("POST", kPlaySetup,
                            FakeService::Reply::bytes(body, status, "application/json"));
        auto* page = new GooglePlayConsoleSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        fillPlay(page);
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page->error().has_value(), 5000);
        QCOMPARE(page->step(), 3);
        QCOMPARE(*page->error(), text);
    }

    // No "app" object: the card shows the package name alone; "Connect" waits for the tick and
    // reads "Connecting…" while provisioning, which closes the page with true.
    void playConfirmsAndProvisions()
    {
        using namespace AppReviewWizardsTest;
        m_fixture.fake().on("POST", kPlaySetup,
                            FakeService::Reply::json({{"ok", true}, {"connectionId", "p-1"}}));
        m_fixture.fake().on(
            "POST", kPlayProvision,
            FakeService::Reply::json({{"ok", true}}).withDelay(std::chrono::milliseconds(200)));
        auto* page = new GooglePlayConsoleSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QSignalSpy finished(page, &SetupWizardFrame::finished);
        fillPlay(page);
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 4, 5000);
        QCOMPARE(textOf(page, "play-app-title"), kPackage);
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("play-app-package")));
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Connect"));
        QVERIFY(!page->primaryButton()->isEnabled());
        auto* tick = page->findChild<ElegantTickBox*>(QStringLiteral("play-confirm"));
        QVERIFY(tick);
        QTest::keyClick(tick, Qt::Key_Space);
        QTRY_VERIFY(page->isConfirmed());
        QVERIFY(page->primaryButton()->isEnabled());
        page->primaryButton()->click();
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Connecting\u2026"));
        QVERIFY(!page->primaryButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        const auto validations = m_fixture.fake().requestsTo("POST", kPlaySetup);
        QVERIFY(!m_fixture.logText().contains(QStringLiteral("SECRETKEYBODY")));
        QVERIFY(!m_fixture.consoleText().contains(QStringLiteral("SECRETKEYBODY")));
        QCOMPARE(QString::fromStdString(validations.first().json().value("packageName", "")),
                 kPackage);
        const auto provisions = m_fixture.fake().requestsTo("POST", kPlayProvision);
        QCOMPARE(QString::fromStdString(provisions.first().json().dump()),
                 QStringLiteral(R"({"connectionId":"p-1","packageNames":["%1"]})").arg(kPackage));
    }

    void gallery_data()
    {
        const QList<std::pair<const char*, const char*>> shots{
            {"asc", "prerequisites"},  {"asc", "generate"},  {"asc", "credentials"},
            {"asc", "validating"},     {"asc", "error"},     {"asc", "pick"},
            {"play", "prerequisites"}, {"play", "generate"}, {"play", "credentials"},
            {"play", "validating"},    {"play", "error"},    {"play", "confirm"}};
        SetupWizardTestSupport::addShotRows(shots);
    }

    void gallery()
    {
        using namespace AppReviewWizardsTest;
        QFETCH(QString, wizard);
        QFETCH(QString, state);
        QFETCH(bool, dark);
        const bool asc = wizard == QLatin1String("asc");
        FakeService::Reply reply =
            asc ? FakeService::Reply::json(
                      {{"ok", true},
                       {"connectionId", "c-1"},
                       {"apps",
                        ordered_json::array({{{"id", "a1"},
                                              {"name", "Corner Shop"},
                                              {"bundleId", "com.corner.shop"}},
                                             {{"id", "a2"}, {"name", "Corner Shop Staff"}}})}})
                : FakeService::Reply::json(
                      {{"ok", true}, {"connectionId", "p-1"}, {"app", {{"name", "Corner Shop"}}}});
        if (state == QLatin1String("validating")) {
            reply = FakeService::Reply::hanging();
        } else if (state == QLatin1String("error")) {
            reply = FakeService::Reply::json({{"error", "forbidden"}}, 403);
        }
        m_fixture.fake().on("POST", asc ? kAscSetup : kPlaySetup, reply);
        SetupWizardFrame* page = asc ? static_cast<SetupWizardFrame*>(new AppStoreConnectSetupPage)
                                     : new GooglePlayConsoleSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, 1.0);
        if (state == QLatin1String("generate")) {
            page->primaryButton()->click();
        } else if (state != QLatin1String("prerequisites")) {
            if (asc) {
                fillAsc(static_cast<AppStoreConnectSetupPage*>(page));
            } else {
                fillPlay(static_cast<GooglePlayConsoleSetupPage*>(page));
            }
            if (state != QLatin1String("credentials")) {
                page->primaryButton()->click();
                if (state != QLatin1String("validating")) {
                    QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting() && page->step() != 3 ||
                                                 page->error().has_value(),
                                             5000);
                }
            }
            if (state == QLatin1String("confirm")) {
                static_cast<GooglePlayConsoleSetupPage*>(page)->setConfirmed(true);
            }
        }
        SetupWizardTestSupport::saveShot(host.get(), page->pager(),
                                         QStringLiteral("setup_wizard_") + wizard +
                                             QLatin1Char('_') + state,
                                         dark, QSize(1000, 900));
    }
};

KELD_TEST(TestAppReviewSetupWizards);
#include "tst_app_review_setup_wizards.moc"
