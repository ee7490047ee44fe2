#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/settings/setup_wizard_test_support.h"

#include "pages/settings/connectors/cloud/aws_setup_page.h"
#include "pages/settings/connectors/cloud/azure_setup_page.h"
#include "pages/settings/connectors/cloud/cloud_connect_scaffold.h"
#include "pages/settings/connectors/cloud/cloud_setup_support.h"
#include "pages/settings/connectors/cloud/gcp_setup_page.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/setup_walkthrough/surface_meta_line.h"
#include "theme/ui/elegant/setup_walkthrough/surface_verdict_row.h"
#include "theme/ui/elegant/setup_walkthrough/tracking_surface_tile.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace CloudConnectTest {

using namespace SetupWizardTestSupport;

const QString kSurfaces = QStringLiteral("/oauth/cloud/aws/surfaces");
const QString kRecipe = QStringLiteral("/oauth/cloud/aws/grant-recipe");
const QString kAwsSetup = QStringLiteral("/oauth/aws-key-setup");
const QString kAccessKey = QStringLiteral("AKIAEXAMPLEKEY0001");
const QString kSecret = QStringLiteral("SECRET-aws-access-key-value-0001");

ordered_json surface(const char* key, const char* label, bool on, int cadence,
                     ordered_json caveats = ordered_json::array())
{
    return {{"key", key},
            {"label", label},
            {"description", "What it reads."},
            {"defaultEnabled", on},
            {"cadenceMinutes", cadence},
            {"caveats", caveats}};
}

FakeService::Reply catalogue()
{
    return FakeService::Reply::json(
        {{"status", "success"},
         {"surfaces",
          ordered_json::array({surface("spend", "Spend", false, 90,
                                       ordered_json::array({{{"chip", "Whole account"}}})),
                               surface("alarms", "Alarms", false, 45),
                               surface("findings", "Security findings", false, 180)})}});
}

FakeService::Reply recipe(bool extras = true)
{
    ordered_json body{{"content", "{\n  \"Version\": \"2012-10-17\"\n}"}};
    if (extras) {
        body["placeholders"] = ordered_json::array(
            {{{"token", "<ACCOUNT_ID>"}, {"label", "Your account id"}, {"hint", "12 digits"}}});
        body["notes"] = ordered_json::array({"Spend reads the whole account."});
    }
    return FakeService::Reply::json({{"status", "success"}, {"recipe", body}});
}

QStringList recipeRequestKeys(const FakeService::RecordedRequest& request)
{
    QStringList keys;
    for (const auto& key : request.json().value("surfaces", ordered_json::array())) {
        keys.append(QString::fromStdString(key.get<std::string>()));
    }
    return keys;
}

void fillAws(AwsSetupPage* page, const QString& key = kAccessKey, const QString& secret = kSecret)
{
    typeInto(page->accessKeyIdField(), key);
    typeInto(page->secretAccessKeyField(), secret);
}

bool shows(QWidget* root, const QString& text)
{
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (label->isVisibleTo(root) && label->text() == text) {
            return true;
        }
    }
    return false;
}

} // namespace CloudConnectTest

class TestCloudConnectSetup final : public SetupWizardTestSupport::WizardServiceTestCase {
    Q_OBJECT
private Q_SLOTS:
    void cadenceTexts_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("60") << qint64(60) << "Checked hourly";
        QTest::newRow("90") << qint64(90) << "Checked hourly";
        QTest::newRow("119") << qint64(119) << "Checked hourly";
        QTest::newRow("150") << qint64(150) << "Checked every 2 hours";
        QTest::newRow("180") << qint64(180) << "Checked every 3 hours";
        QTest::newRow("59") << qint64(59) << "Checked every 59 minutes";
        QTest::newRow("45") << qint64(45) << "Checked every 45 minutes";
    }

    void cadenceTexts()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(CloudConnectScaffold::cadenceText(minutes), text);
    }

    // Ticking A then B and B then A give one key; the recipe asks in ticking order; back and
    // forward without a change sends nothing, a change in between does.
    void selectionKeyAndRecipeReuse()
    {
        using namespace CloudConnectTest;
        m_fixture.fake().on("GET", kSurfaces, catalogue());
        m_fixture.fake().on("POST", kRecipe, recipe());
        auto* page = new AwsSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        CloudConnectScaffold* wizard = page->connectScaffold();
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isLoadingCatalog(), 5000);
        QCOMPARE(wizard->surfaces().size(), qsizetype(3));
        // Nothing is on by default: the hint shows and "Continue" is off.
        QVERIFY(wizard->selected().isEmpty());
        QVERIFY(shows(wizard, QStringLiteral("Pick at least one to carry on.")));
        QVERIFY(!wizard->primaryButton()->isEnabled());
        QCOMPARE(wizard->tileFor(QStringLiteral("spend"))->metaLine()->text(),
                 QStringLiteral("Whole account  \u00b7  Checked hourly"));

        wizard->toggle(QStringLiteral("spend"));
        wizard->toggle(QStringLiteral("alarms"));
        const QString forward = wizard->selectionKey();
        wizard->toggle(QStringLiteral("spend"));
        wizard->toggle(QStringLiteral("alarms"));
        QVERIFY(wizard->selected().isEmpty());
        wizard->toggle(QStringLiteral("alarms"));
        wizard->toggle(QStringLiteral("spend"));
        QCOMPARE(wizard->selectionKey(), forward);
        QCOMPARE(forward, QStringLiteral("alarms,spend"));
        QVERIFY(!shows(wizard, QStringLiteral("Pick at least one to carry on.")));

        wizard->primaryButton()->click();
        QCOMPARE(wizard->step(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(wizard->recipe().has_value(), 5000);
        QCOMPARE(wizard->recipeKey(), QStringLiteral("alarms,spend"));
        auto requests = m_fixture.fake().requestsTo("POST", kRecipe);
        QCOMPARE(requests.size(), qsizetype(1));
        QCOMPARE(recipeRequestKeys(requests.first()),
                 (QStringList{QStringLiteral("alarms"), QStringLiteral("spend")}));
        QVERIFY(shows(wizard, QStringLiteral("Replace these before you run it")));
        QVERIFY(shows(wizard, QStringLiteral("Worth knowing")));

        // Back and forward with the same selection fetches nothing: the fetch for the changed
        // selection below is only the second one, and the last.
        wizard->backButton()->click();
        QCOMPARE(wizard->step(), 0);
        wizard->primaryButton()->click();
        QCOMPARE(wizard->step(), 1);
        QCOMPARE(m_fixture.fake().requestsTo("POST", kRecipe).size(), qsizetype(1));

        wizard->backButton()->click();
        wizard->toggle(QStringLiteral("findings"));
        QVERIFY(!wizard->recipe());
        wizard->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().requestsTo("POST", kRecipe).size(), qsizetype(2),
                                  5000);
        QTRY_COMPARE_WITH_TIMEOUT(wizard->recipeKey(), QStringLiteral("alarms,findings,spend"),
                                  5000);
        requests = m_fixture.fake().requestsTo("POST", kRecipe);
        QCOMPARE(requests.size(), qsizetype(2));
        QVERIFY(recipeRequestKeys(requests.at(1)).contains(QStringLiteral("findings")));
    }

    // A recipe reply for a selection that changed meanwhile is not taken for the new one.
    void staleRecipeIsDropped()
    {
        using namespace CloudConnectTest;
        m_fixture.fake().on("GET", kSurfaces, catalogue());
        FakeService::Reply slow = recipe(false);
        slow.withDelay(std::chrono::milliseconds(300));
        m_fixture.fake().on("POST", kRecipe, slow);
        auto* page = new AwsSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        CloudConnectScaffold* wizard = page->connectScaffold();
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isLoadingCatalog(), 5000);
        wizard->toggle(QStringLiteral("spend"));
        wizard->go(1);
        QVERIFY(wizard->isLoadingRecipe());
        wizard->go(0);
        wizard->toggle(QStringLiteral("alarms"));
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().requestsTo("POST", kRecipe).size(), qsizetype(1),
                                  5000);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isLoadingRecipe(), 5000);
        QVERIFY(!wizard->recipe());
        QVERIFY(!shows(wizard, QStringLiteral("Replace these before you run it")));
        wizard->go(1);
        QTRY_VERIFY_WITH_TIMEOUT(wizard->recipe().has_value(), 5000);
        QCOMPARE(wizard->recipeKey(), QStringLiteral("alarms,spend"));
        QVERIFY(!shows(wizard, QStringLiteral("Replace these before you run it")));
        QVERIFY(!shows(wizard, QStringLiteral("Worth knowing")));
    }

    // Catalogue and recipe failures show their error state; "Try again" loads again.
    void loadFailures()
    {
        using namespace CloudConnectTest;
        m_fixture.fake().on("GET", kSurfaces,
                            QList<FakeService::Reply>{
                                FakeService::Reply::json({{"status", "error"}}), catalogue()});
        m_fixture.fake().on("POST", kRecipe, FakeService::Reply::json({{"message", "x"}}, 500));
        auto* page = new AwsSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        CloudConnectScaffold* wizard = page->connectScaffold();
        QTRY_VERIFY_WITH_TIMEOUT(wizard->catalogError().has_value(), 5000);
        QVERIFY(shows(wizard, QStringLiteral("I could not load the list of things I can watch. "
                                             "Check your connection and try again.")));
        auto* again =
            wizard->stepBody(0)->findChild<QAbstractButton*>(QStringLiteral("cloud-try-again"));
        QVERIFY(again && again->isEnabled());
        again->click();
        QVERIFY(wizard->isLoadingCatalog());
        QTRY_COMPARE_WITH_TIMEOUT(wizard->surfaces().size(), qsizetype(3), 5000);
        wizard->toggle(QStringLiteral("alarms"));
        wizard->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(wizard->recipeError().has_value(), 5000);
        QVERIFY(shows(wizard, QStringLiteral("I could not build the permission block just now. "
                                             "Try again in a moment.")));
        QCOMPARE(wizard->primaryButton()->text(), QStringLiteral("I have done this"));
        QVERIFY(wizard->primaryButton()->isEnabled());
    }

    // Submit: the secret is masked in the log; the verdicts show by their labels (a raw key
    // when the catalogue does not know it); a failed check offers "Check again".
    void connectWithVerdicts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkAgain");
        QTest::newRow("all passed")
            << QByteArray(R"({"status":"success","verdicts":[{"surface":"alarms","ok":true}],)"
                          R"("failedSurfaces":[]})")
            << "Connected" << false;
        QTest::newRow("a failed surface")
            << QByteArray(R"({"status":"success","verdicts":[{"surface":"alarms","ok":true},)"
                          R"({"surface":"mystery","ok":false,"message":"No access"}],)"
                          R"("failedSurfaces":["mystery"]})")
            << "Connected, with one thing to fix" << true;
        QTest::newRow("failed verdict but no failed surfaces")
            << QByteArray(R"({"status":"success","verdicts":[{"surface":"alarms","ok":false}]})")
            << "Connected, with one thing to fix" << true;
    }

    void connectWithVerdicts()
    {
        using namespace CloudConnectTest;
        QFETCH(QByteArray, reply);
        QFETCH(QString, title);
        QFETCH(bool, checkAgain);
        m_fixture.fake().on("GET", kSurfaces, catalogue());
        m_fixture.fake().on("POST", kRecipe, recipe());
        m_fixture.fake().on("POST", kAwsSetup,
                            FakeService::Reply::bytes(reply, 200, "application/json"));
        auto* page = new AwsSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        QSignalSpy finished(page->connectScaffold(), &CloudConnectScaffold::finished);
        CloudConnectScaffold* wizard = page->connectScaffold();
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isLoadingCatalog(), 5000);
        wizard->toggle(QStringLiteral("alarms"));
        wizard->go(1);
        wizard->primaryButton()->click();
        QCOMPARE(wizard->step(), 2);
        QCOMPARE(wizard->primaryButton()->text(), QStringLiteral("Connect and verify"));
        QVERIFY(!wizard->primaryButton()->isEnabled());
        fillAws(page, QStringLiteral(" ") + kAccessKey, kSecret + QStringLiteral(" "));
        QVERIFY(wizard->primaryButton()->isEnabled());
        wizard->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(wizard->step(), 3, 5000);
        const auto posts = m_fixture.fake().requestsTo("POST", kAwsSetup);
        QCOMPARE(
            QString::fromStdString(posts.first().json().dump()),
            QStringLiteral(R"({"accessKeyId":"%1","secretAccessKey":"%2","region":"ap-south-1",)"
                           R"("surfaces":["alarms"]})")
                .arg(kAccessKey, kSecret));
        QVERIFY(!m_fixture.logText().contains(kSecret));
        QVERIFY(!m_fixture.consoleText().contains(kSecret));
        QVERIFY(shows(wizard, title));
        QCOMPARE(wizard->findChild<QWidget*>(QStringLiteral("cloud-check-again")) != nullptr,
                 checkAgain);
        QVERIFY(!wizard->bottomBar()->isVisibleTo(wizard));
        if (auto* row =
                wizard->findChild<SurfaceVerdictRow*>(QStringLiteral("cloud-verdict-mystery"))) {
            QCOMPARE(row->status(), SurfaceVerdictStatus::failed);
            QVERIFY(shows(row, QStringLiteral("mystery")));
            QVERIFY(shows(row, QStringLiteral("No access")));
            QVERIFY(shows(wizard, QStringLiteral("Alarms")));
        }
        wizard->findChild<QAbstractButton*>(QStringLiteral("setup-back-to-settings"))->click();
        QCOMPARE(wizard->result(), std::optional(true));
        QCOMPARE(finished.size(), 1);
    }

    // Failures of the AWS request map to its sentences; anything unknown is the unreachable one.
    void awsFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QString unreachable =
            QStringLiteral("I could not reach AWS right now. Try again in a minute.");
        const QString denied = QStringLiteral(
            "Something in your account is blocking these keys outright, usually a service control "
            "policy. Check with whoever administers the account.");
        QTest::newRow("200 refusal")
            << 200 << QByteArray(R"({"status":"error","message":"aws_sts_denied"})") << denied;
        QTest::newRow("error status, code under error")
            << 403 << QByteArray(R"({"error":"aws_sts_denied"})") << denied;
        QTest::newRow("2xx refusal reads only message")
            << 200 << QByteArray(R"({"status":"error","error":"aws_sts_denied"})") << unreachable;
        QTest::newRow("unknown code")
            << 400 << QByteArray(R"({"message":"aws_new_thing"})") << unreachable;
        QTest::newRow("no body") << 502 << QByteArray() << unreachable;
        QTest::newRow("verdict of the wrong type")
            << 200 << QByteArray(R"({"status":"success","verdicts":[{"surface":1,"ok":true}]})")
            << "Something went wrong on my side. Try again in a minute.";
    }

    void awsFailures()
    {
        using namespace CloudConnectTest;
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_fixture.fake().on("GET", kSurfaces, catalogue());
        m_fixture.fake().on("POST", kRecipe, recipe());
        m_fixture.fake().on("POST", kAwsSetup,
                            FakeService::Reply::bytes(body, status, "application/json"));
        auto* page = new AwsSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        CloudConnectScaffold* wizard = page->connectScaffold();
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isLoadingCatalog(), 5000);
        wizard->toggle(QStringLiteral("alarms"));
        wizard->go(2);
        fillAws(page);
        wizard->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isSubmitting(), 5000);
        QCOMPARE(wizard->step(), 2);
        QCOMPARE(wizard->submitError(), std::optional(text));
        QVERIFY(wizard->findChild<QWidget*>(QStringLiteral("cloud-submit-error")));
        QCOMPARE(page->secretAccessKeyField()->text(), kSecret);
    }

    // The credential fields of a cloud page, filled in their order, and whether they complete it.
    void credentialChecks_data()
    {
        QTest::addColumn<QString>("cloud");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("enabled");
        const QString key16(16, QLatin1Char('K'));
        const QString secret20(20, QLatin1Char('s'));
        const auto aws = [&](const char* name, const QString& key, const QString& secret,
                             const QString& region, bool enabled) {
            QTest::addRow("aws: %s", name) << "aws" << QStringList{key, secret, region} << enabled;
        };
        aws("complete", key16, secret20, "ap-south-1", true);
        aws("key of 15", key16.left(15), secret20, "ap-south-1", false);
        aws("secret of 19 with blanks", key16, " " + secret20.left(19) + " ", "ap-south-1", false);
        aws("eu-west is short", key16, secret20, "eu-west", false);
        aws("blank inside", key16, secret20, "ap-south 1", false);
        aws("no hyphen", key16, secret20, "apsouth123", false);
        // Tenant, client, secret, subscription.
        const QString guid = QStringLiteral("0a1B2c3D-4e5F-6a7B-8c9D-0e1f2a3b4c5d");
        const QString otherGuid = QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d");
        const auto azure = [&](const char* name, const QString& tenant, const QString& secret,
                               bool enabled) {
            QTest::addRow("azure: %s", name)
                << "azure" << QStringList{tenant, otherGuid, secret, otherGuid} << enabled;
        };
        azure("guids with blanks around", " " + guid + " ", "12345678", true);
        azure("guid in braces", "{" + guid + "}", "12345678", false);
        azure("guid without hyphens", QString(guid).remove('-'), "12345678", false);
        azure("secret of 7", guid, "1234567", false);
    }

    void credentialChecks()
    {
        using namespace CloudConnectTest;
        QFETCH(QString, cloud);
        QFETCH(QStringList, values);
        QFETCH(bool, enabled);
        CloudSetupPage* page = nullptr;
        QList<ElegantTextField*> fields;
        if (cloud == QLatin1String("aws")) {
            auto* aws = new AwsSetupPage;
            fields = {aws->accessKeyIdField(), aws->secretAccessKeyField(), aws->regionField()};
            page = aws;
        } else {
            auto* azure = new AzureSetupPage;
            fields = {azure->tenantIdField(), azure->clientIdField(), azure->clientSecretField(),
                      azure->subscriptionIdField()};
            page = azure;
        }
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        QCOMPARE(fields.size(), values.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            typeInto(fields[i], values[i]);
        }
        QCOMPARE(page->canSubmit(), enabled);
    }

    void azureSentences_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing client credentials") << "azure_missing_client_credentials"
                                                    << "Fill in all four fields to carry on.";
        QTest::newRow("missing credentials") << "missing_credentials"
                                             << "Fill in all four fields to carry on.";
        QTest::newRow("unknown") << "azure_other"
                                 << "I could not reach Azure right now. Try again in a minute.";
    }

    void azureSentences()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(CloudSetupSupport::azureSentence(code), text);
    }

    void gcpChecks_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("sentTable");
        const QString key =
            QStringLiteral("{\n \"type\": \"service_account\",\n \"private_key\": \"x\"\n}");
        QTest::newRow("blank table") << key << "" << true << "";
        QTest::newRow("three names")
            << key << "proj.data.export_v1" << true << "proj.data.export_v1";
        QTest::newRow("backticks")
            << key << "`proj.data.export_v1`" << true << "proj.data.export_v1";
        QTest::newRow("two names") << key << "proj.data" << false << "";
        QTest::newRow("empty middle") << key << "proj..table" << false << "";
        QTest::newRow("not starting with a brace") << "x" + key << "" << false << "";
    }

    void gcpChecks()
    {
        using namespace CloudConnectTest;
        QFETCH(QString, json);
        QFETCH(QString, table);
        QFETCH(bool, enabled);
        QFETCH(QString, sentTable);
        m_fixture.fake().on("GET", QStringLiteral("/oauth/cloud/gcp/surfaces"), catalogue());
        m_fixture.fake().on("POST", QStringLiteral("/oauth/gcp-key-setup"),
                            FakeService::Reply::json({{"status", "success"}}));
        auto* page = new GcpSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        CloudConnectScaffold* wizard = page->connectScaffold();
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isLoadingCatalog(), 5000);
        wizard->toggle(QStringLiteral("spend"));
        wizard->go(2);
        typeInto(page->jsonKeyField(), json);
        typeInto(page->billingTableField(), table);
        QCOMPARE(page->canSubmit(), enabled);
        QCOMPARE(wizard->primaryButton()->isEnabled(), enabled);
        if (!enabled) {
            return;
        }
        wizard->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(wizard->step(), 3, 5000);
        const auto posts =
            m_fixture.fake().requestsTo("POST", QStringLiteral("/oauth/gcp-key-setup"));
        QCOMPARE(QString::fromStdString(posts.first().json().value("billingExportTable", "?")),
                 sentTable);
        QVERIFY(!m_fixture.logText().contains(QStringLiteral("service_account")));
        QVERIFY(shows(wizard, QStringLiteral("Connected")));
    }

    void gallery_data()
    {
        const QList<std::pair<const char*, const char*>> shots{
            {"aws", "pick"},          {"aws", "grant"},      {"aws", "credentials"},
            {"aws", "error"},         {"aws", "done"},       {"aws", "done_fix"},
            {"aws", "catalog_error"}, {"azure", "grant"},    {"azure", "credentials"},
            {"gcp", "grant"},         {"gcp", "credentials"}};
        SetupWizardTestSupport::addShotRows(shots, "cloud");
    }

    void gallery()
    {
        using namespace CloudConnectTest;
        QFETCH(QString, cloud);
        QFETCH(QString, state);
        QFETCH(bool, dark);
        const QString base = QStringLiteral("/oauth/cloud/") + cloud;
        m_fixture.fake().on("GET", base + QStringLiteral("/surfaces"),
                            state == QLatin1String("catalog_error")
                                ? FakeService::Reply::json({{"status", "error"}})
                                : catalogue());
        m_fixture.fake().on("POST", base + QStringLiteral("/grant-recipe"), recipe());
        QByteArray reply = R"({"status":"success","verdicts":[{"surface":"spend","ok":true},)"
                           R"({"surface":"alarms","ok":true}],"failedSurfaces":[]})";
        if (state == QLatin1String("done_fix")) {
            reply = R"({"status":"success","verdicts":[{"surface":"spend","ok":true},)"
                    R"({"surface":"alarms","ok":false,"message":"DescribeAlarms was denied"}],)"
                    R"("failedSurfaces":["alarms"]})";
        } else if (state == QLatin1String("error")) {
            reply = R"({"status":"error","message":"aws_invalid_credentials"})";
        }
        m_fixture.fake().on("POST", QStringLiteral("/oauth/aws-key-setup"),
                            FakeService::Reply::bytes(reply, 200, "application/json"));
        QWidget* page = nullptr;
        if (cloud == QLatin1String("aws")) {
            page = new AwsSetupPage;
        } else if (cloud == QLatin1String("azure")) {
            page = new AzureSetupPage;
        } else {
            page = new GcpSetupPage;
        }
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1100)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, 1.0);
        auto* wizard = page->findChild<CloudConnectScaffold*>();
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isLoadingCatalog(), 5000);
        if (state != QLatin1String("pick") && state != QLatin1String("catalog_error")) {
            wizard->toggle(QStringLiteral("spend"));
            wizard->toggle(QStringLiteral("alarms"));
            wizard->go(1);
            QTRY_VERIFY_WITH_TIMEOUT(wizard->recipe().has_value(), 5000);
        } else if (state == QLatin1String("pick")) {
            wizard->toggle(QStringLiteral("alarms"));
        }
        if (state != QLatin1String("pick") && state != QLatin1String("grant") &&
            state != QLatin1String("catalog_error")) {
            wizard->go(2);
            if (auto* aws = qobject_cast<AwsSetupPage*>(page)) {
                fillAws(aws);
            }
        }
        if (state == QLatin1String("error") || state.startsWith(QLatin1String("done"))) {
            wizard->primaryButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!wizard->isSubmitting(), 5000);
        }
        SetupWizardTestSupport::saveShot(host.get(), nullptr,
                                         QStringLiteral("cloud_connect_") + cloud +
                                             QLatin1Char('_') + state,
                                         dark, QSize(1100, 1100));
    }
};

KELD_TEST(TestCloudConnectSetup);
#include "tst_cloud_connect_setup.moc"
