#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/settings/setup_wizard_test_support.h"

#include "pages/settings/connectors/api_key_connector_setup_page.h"
#include "pages/settings/connectors/jira_setup_page.h"
#include "pages/settings/connectors/key_paste_setup_pages.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/setup_walkthrough/walkthrough_step.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/key_setup_rules.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace KeyWizardsTest {

using namespace SetupWizardTestSupport;

const QString kUserConnections = QStringLiteral("/user-connections");
const QString kJiraPath = QStringLiteral("/oauth/jira-key-setup");
const QString kKey = QStringLiteral("sk-SECRET-KEY-") + QString(24, QLatin1Char('q'));
const QString kJiraToken = QStringLiteral("ATATT-SECRET-") + QString(20, QLatin1Char('j'));
const QString kGeneric =
    QStringLiteral("Something went wrong saving your credentials. Try again in a minute.");

using Maker = std::function<ApiKeyConnectorSetupPage*()>;

Maker makerFor(const QString& key)
{
    if (key == QLatin1String("openai")) {
        return [] { return new OpenAiSetupPage; };
    }
    if (key == QLatin1String("heygen")) {
        return [] { return new HeygenSetupPage; };
    }
    if (key == QLatin1String("bolna")) {
        return [] { return new BolnaSetupPage; };
    }
    if (key == QLatin1String("alohaa")) {
        return [] { return new AlohaaSetupPage; };
    }
    if (key == QLatin1String("azure_openai")) {
        return [] { return new AzureOpenAiSetupPage; };
    }
    if (key == QLatin1String("alohaa_stream")) {
        return [] { return new AlohaaStreamingSetupPage; };
    }
    return [] { return new GnaniSetupPage; };
}

QString textOf(QWidget* page, const QString& needle)
{
    for (auto* label : page->findChildren<StyledTextLabel*>()) {
        if (label->text() == needle) {
            return label->text();
        }
    }
    return {};
}

QList<WalkthroughStep*> instructionsOf(SetupWizardFrame* page)
{
    QList<WalkthroughStep*> steps = page->pager()->pageAt(0)->findChildren<WalkthroughStep*>();
    std::sort(steps.begin(), steps.end(),
              [](WalkthroughStep* a, WalkthroughStep* b) { return a->number() < b->number(); });
    return steps;
}

void fillJira(JiraSetupPage* page, const QString& site, const QString& email, const QString& token)
{
    toEntryStep(page);
    typeInto(page->siteUrlField(), site);
    typeInto(page->emailField(), email);
    typeInto(page->apiTokenField(), token);
}

ApiKeyConnectorSpec fourStepSpec(const QString& provider, const QString& purpose)
{
    ApiKeyConnectorSpec spec;
    spec.title = QStringLiteral("Connect Example");
    spec.provider = provider;
    spec.purpose = purpose;
    spec.instructionsTitle = QStringLiteral("Get your key");
    spec.instructionsIntro = QStringLiteral("Keep this screen open.");
    for (int i = 1; i <= 4; ++i) {
        spec.steps.append({QStringLiteral("Step %1").arg(i), QStringLiteral("Detail %1").arg(i)});
    }
    spec.enterKeyTitle = QStringLiteral("Paste your key");
    spec.enterKeyIntro = QStringLiteral("From the console.");
    spec.fieldLabel = QStringLiteral("Key");
    spec.fieldHint = QStringLiteral("your key");
    spec.footnote = QStringLiteral("Stored encrypted.");
    spec.doneTitle = QStringLiteral("Example connected");
    spec.doneMessage = QStringLiteral("All set.");
    return spec;
}

} // namespace KeyWizardsTest

class TestKeyWizards final : public SetupWizardTestSupport::WizardServiceTestCase {
    Q_OBJECT
private Q_SLOTS:
    // Each wizard: its title, provider, purpose and submit label; the key goes out trimmed, in
    // the documented key order, and never reaches the log.
    void savesTheTrimmedKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<QString>("submit");
        QTest::newRow("openai") << "openai"
                                << "Connect OpenAI"
                                << "VIDEO_GEN"
                                << "Save key";
        QTest::newRow("heygen") << "heygen"
                                << "Connect HeyGen"
                                << "VIDEO_GEN"
                                << "Save key";
        QTest::newRow("bolna") << "bolna"
                               << "Connect Bolna"
                               << "VOICE"
                               << "Save key";
        QTest::newRow("alohaa") << "alohaa"
                                << "Connect Alohaa"
                                << "VOICE"
                                << "Save key";
        QTest::newRow("alohaa_stream") << "alohaa_stream"
                                       << "Connect Alohaa Live Calling"
                                       << "VOICE"
                                       << "Save key";
        QTest::newRow("gnani") << "gnani"
                               << "Connect Gnani"
                               << "SPEECH"
                               << "Save key";
    }

    void savesTheTrimmedKey()
    {
        using namespace KeyWizardsTest;
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QString, purpose);
        QFETCH(QString, submit);
        m_fixture.fake().on("POST", kUserConnections,
                            FakeService::Reply::json({{"status", "success"}})
                                .withDelay(std::chrono::milliseconds(200)));
        ApiKeyConnectorSetupPage* page = makerFor(key)();
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QSignalSpy finished(page, &SetupWizardFrame::finished);
        QCOMPARE(page->scaffold()->params().title, title);
        QCOMPARE(page->stepCount(), 3);
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Continue"));
        toEntryStep(page);
        QCOMPARE(page->primaryButton()->text(), submit);
        QVERIFY(!page->primaryButton()->isEnabled());
        QVERIFY(!page->endpointField());
        typeInto(page->keyField(), QStringLiteral("   \t"));
        QVERIFY(!page->primaryButton()->isEnabled());
        typeInto(page->keyField(), QStringLiteral("  ") + kKey + QStringLiteral(" \t"));
        QVERIFY(page->primaryButton()->isEnabled());
        page->primaryButton()->click();
        QVERIFY(page->isSubmitting());
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Saving\u2026"));
        QVERIFY(page->busyBlock()->isVisibleTo(page));
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        const auto posts = m_fixture.fake().requestsTo("POST", kUserConnections);
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"provider":"%1","purpose":"%2","authType":"API_KEY",)"
                                R"("credentials":{"apiKey":"%3"}})")
                     .arg(key, purpose, kKey));
        QVERIFY(!m_fixture.logText().contains(kKey));
        QVERIFY(!m_fixture.consoleText().contains(kKey));
        QVERIFY(m_fixture.logText().contains(QStringLiteral("***")));
        QVERIFY(!page->bottomBar()->isVisibleTo(page));
        QVERIFY(!textOf(page, page->spec().doneTitle).isEmpty());
        QVERIFY(!textOf(page, page->spec().doneMessage).isEmpty());
        page->findChild<QAbstractButton*>(QStringLiteral("setup-back-to-settings"))->click();
        QCOMPARE(page->result(), std::optional(true));
        QCOMPARE(finished.size(), 1);
    }

    // A refusal shows its message without "Exception: ", or the provider's fallback code; the
    // key stays in its field.
    void refusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("gnani without a message")
            << "gnani" << QByteArray(R"({"status":"error"})") << "gnani_save_failed";
        QTest::newRow("alohaa_stream without a message")
            << "alohaa_stream" << QByteArray(R"({"status":"pending"})")
            << "alohaa_stream_save_failed";
        QTest::newRow("openai not an object")
            << "openai" << QByteArray(R"(["success"])") << "openai_save_failed";
        QTest::newRow("azure without a message")
            << "azure_openai" << QByteArray(R"({"status":"failed"})") << "azure_openai_save_failed";
        QTest::newRow("message without its Exception prefix")
            << "heygen" << QByteArray(R"({"status":"error","message":"Exception: key revoked"})")
            << "key revoked";
    }

    void refusals()
    {
        using namespace KeyWizardsTest;
        QFETCH(QString, key);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_fixture.fake().on("POST", kUserConnections,
                            FakeService::Reply::bytes(body, 200, "application/json"));
        ApiKeyConnectorSetupPage* page = makerFor(key)();
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        toEntryStep(page);
        typeInto(page->keyField(), kKey);
        if (page->endpointField()) {
            typeInto(page->endpointField(), QStringLiteral("https://mine.openai.azure.com"));
        }
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
        QCOMPARE(page->step(), 1);
        QCOMPARE(errorShown(page), text);
        QCOMPARE(page->keyField()->text(), kKey);
        QVERIFY(!errorShown(page).contains(kKey));
    }

    // An HTTP error shows the HTTP client's description; the key stays and is not repeated.
    void httpErrorKeepsTheKey()
    {
        using namespace KeyWizardsTest;
        m_fixture.fake().on("POST", kUserConnections, FakeService::Reply::dropped());
        auto* page = new BolnaSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        toEntryStep(page);
        typeInto(page->keyField(), kKey);
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 8000);
        QCOMPARE(page->step(), 1);
        QVERIFY(!errorShown(page).isEmpty());
        QVERIFY(!errorShown(page).contains(kKey));
        QCOMPARE(page->keyField()->text(), kKey);
        QVERIFY(page->primaryButton()->isEnabled());
    }

    // Azure OpenAI: both fields are needed, blanks are not enough, and any non-blank endpoint
    // goes out trimmed as config.baseUrl, last.
    void azureNeedsBothFields()
    {
        using namespace KeyWizardsTest;
        m_fixture.fake().on("POST", kUserConnections,
                            FakeService::Reply::json({{"status", "success"}}));
        auto* page = new AzureOpenAiSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QCOMPARE(page->scaffold()->params().title, QStringLiteral("Connect Azure OpenAI"));
        toEntryStep(page);
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Save credentials"));
        QVERIFY(page->endpointField());
        typeInto(page->keyField(), QStringLiteral("   "));
        typeInto(page->endpointField(), QStringLiteral("  "));
        QVERIFY(!page->primaryButton()->isEnabled());
        typeInto(page->keyField(), kKey);
        QVERIFY(!page->primaryButton()->isEnabled());
        typeInto(page->endpointField(), QStringLiteral(" not really an address "));
        QVERIFY(page->primaryButton()->isEnabled());
        typeInto(page->keyField(), QString());
        QVERIFY(!page->primaryButton()->isEnabled());
        typeInto(page->keyField(), QStringLiteral("\n") + kKey + QStringLiteral("\n"));
        page->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        const auto posts = m_fixture.fake().requestsTo("POST", kUserConnections);
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"provider":"azure_openai","purpose":"IMAGE_GEN",)"
                                R"("authType":"API_KEY","credentials":{"apiKey":"%1"},)"
                                R"("config":{"baseUrl":"not really an address"}})")
                     .arg(kKey));
        QVERIFY(!m_fixture.logText().contains(kKey));
    }

    // A spec drives the steps: four instructions numbered 1 to 4, only the fourth without the
    // gap below; two specs differ in the request only in provider and purpose.
    void specDrivesTheWizard()
    {
        using namespace KeyWizardsTest;
        m_fixture.fake().on("POST", kUserConnections,
                            FakeService::Reply::json({{"status", "success"}}));
        for (const auto& [provider, purpose] :
             {std::pair{QStringLiteral("first"), QStringLiteral("VOICE")},
              std::pair{QStringLiteral("second"), QStringLiteral("SPEECH")}}) {
            auto* page = new ApiKeyConnectorSetupPage(fourStepSpec(provider, purpose));
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
            QVERIFY(host);
            QCOMPARE(page->scaffold()->params().title, QStringLiteral("Connect Example"));
            const QList<WalkthroughStep*> steps = instructionsOf(page);
            QCOMPARE(steps.size(), qsizetype(4));
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(steps[i]->number(), i + 1);
                QCOMPARE(steps[i]->isLast(), i == 3);
                QVERIFY(steps[i]->shownTexts().contains(QStringLiteral("Step %1").arg(i + 1)));
            }
            QVERIFY(!textOf(page, QStringLiteral("Stored encrypted.")).isEmpty());
            toEntryStep(page);
            QCOMPARE(page->keyField()->hintText(), QStringLiteral("your key"));
            typeInto(page->keyField(), kKey);
            page->primaryButton()->click();
            QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        }
        const auto posts = m_fixture.fake().requestsTo("POST", kUserConnections);
        QCOMPARE(posts.size(), qsizetype(2));
        QCOMPARE(QString::fromStdString(posts[0].json().dump()),
                 QStringLiteral(R"({"provider":"first","purpose":"VOICE","authType":"API_KEY",)"
                                R"("credentials":{"apiKey":"%1"}})")
                     .arg(kKey));
        QCOMPARE(QString::fromStdString(posts[1].json().dump()),
                 QStringLiteral(R"({"provider":"second","purpose":"SPEECH","authType":"API_KEY",)"
                                R"("credentials":{"apiKey":"%1"}})")
                     .arg(kKey));
    }

    // An empty list of instructions leaves the heading, the intro and the note card.
    void emptyInstructions()
    {
        using namespace KeyWizardsTest;
        ApiKeyConnectorSpec spec = fourStepSpec(QStringLiteral("p"), QStringLiteral("VOICE"));
        spec.steps.clear();
        auto* page = new ApiKeyConnectorSetupPage(spec);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QVERIFY(instructionsOf(page).isEmpty());
        QVERIFY(!textOf(page, QStringLiteral("Get your key")).isEmpty());
        QVERIFY(!textOf(page, QStringLiteral("Keep this screen open.")).isEmpty());
        QVERIFY(!textOf(page, QStringLiteral("Stored encrypted.")).isEmpty());
    }

    // The two constant specs have the same shape, four instructions each.
    void constantSpecs()
    {
        const ApiKeyConnectorSpec& alohaa = AlohaaStreamingSetupPage::connectorSpec();
        const ApiKeyConnectorSpec& gnani = GnaniSetupPage::connectorSpec();
        QCOMPARE(alohaa.provider, QStringLiteral("alohaa_stream"));
        QCOMPARE(alohaa.purpose, QStringLiteral("VOICE"));
        QCOMPARE(alohaa.fieldLabel, QStringLiteral("Live calling key"));
        QCOMPARE(alohaa.fieldHint, QStringLiteral("your alohaa live calling key"));
        QCOMPARE(alohaa.steps.size(), qsizetype(4));
        QCOMPARE(gnani.provider, QStringLiteral("gnani"));
        QCOMPARE(gnani.purpose, QStringLiteral("SPEECH"));
        QCOMPARE(gnani.fieldLabel, QStringLiteral("Gnani key"));
        QCOMPARE(gnani.doneTitle, QStringLiteral("Gnani connected"));
        QCOMPARE(gnani.steps.size(), qsizetype(4));
        QCOMPARE(gnani.steps.last().title, QStringLiteral("Come back here and paste it"));
    }

    void jiraInputChecks_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("enabled");
        const QString token8(8, QLatin1Char('t'));
        QTest::newRow("bare host name") << "acme.atlassian.net"
                                        << "ana@acme.com" << token8 << true;
        QTest::newRow("blank inside the site") << "acme .atlassian.net"
                                               << "ana@acme.com" << token8 << false;
        QTest::newRow("site without a dot") << "acme"
                                            << "ana@acme.com" << token8 << false;
        QTest::newRow("e-mail without @") << "acme.atlassian.net"
                                          << "ana.acme.com" << token8 << false;
        QTest::newRow("e-mail without a dot") << "acme.atlassian.net"
                                              << "ana@acme" << token8 << false;
        QTest::newRow("blank inside the e-mail") << "acme.atlassian.net"
                                                 << "ana @acme.com" << token8 << false;
        QTest::newRow("token of 8 with a blank inside") << "acme.atlassian.net"
                                                        << "ana@acme.com"
                                                        << "  tttttt t  " << true;
        QTest::newRow("token of 7") << "acme.atlassian.net"
                                    << "ana@acme.com"
                                    << " ttttttt " << false;
        QTest::newRow("blanks around everything") << "  https://acme.atlassian.net "
                                                  << " ana@acme.com\t"
                                                  << " " + token8 + " " << true;
    }

    void jiraInputChecks()
    {
        using namespace KeyWizardsTest;
        QFETCH(QString, site);
        QFETCH(QString, email);
        QFETCH(QString, token);
        QFETCH(bool, enabled);
        auto* page = new JiraSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        fillJira(page, site, email, token);
        QCOMPARE(page->primaryButton()->isEnabled(), enabled);
        QCOMPARE(page->canSubmit(), enabled);
        QVERIFY(errorShown(page).isEmpty());
    }

    // The values go out trimmed and otherwise as typed (no scheme added, case kept); the token is
    // masked in the log; the done step is reached and closes with true.
    void jiraSavesAsTyped()
    {
        using namespace KeyWizardsTest;
        m_fixture.fake().on("POST", kJiraPath,
                            FakeService::Reply::json({{"status", "success"}})
                                .withDelay(std::chrono::milliseconds(200)));
        auto* page = new JiraSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QCOMPARE(page->scaffold()->params().title, QStringLiteral("Connect Jira"));
        QCOMPARE(instructionsOf(page).size(), qsizetype(4));
        fillJira(page, QStringLiteral(" Acme.Atlassian.net "), QStringLiteral(" Ana@Acme.com "),
                 QStringLiteral(" ") + kJiraToken + QStringLiteral(" "));
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Test and save"));
        page->primaryButton()->click();
        QVERIFY(page->isSubmitting());
        QCOMPARE(page->primaryButton()->text(), QStringLiteral("Checking\u2026"));
        QVERIFY(!page->backButton()->isEnabled());
        QVERIFY(!textOf(page, QStringLiteral("Checking with Jira\u2026")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(page->step(), 2, 5000);
        const auto posts = m_fixture.fake().requestsTo("POST", kJiraPath);
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"siteUrl":"Acme.Atlassian.net","email":"Ana@Acme.com",)"
                                R"("apiToken":"%1"})")
                     .arg(kJiraToken));
        QVERIFY(!m_fixture.logText().contains(kJiraToken));
        QVERIFY(!m_fixture.consoleText().contains(kJiraToken));
        QVERIFY(!textOf(page, QStringLiteral("Jira connected")).isEmpty());
        page->findChild<QAbstractButton*>(QStringLiteral("setup-back-to-settings"))->click();
        QCOMPARE(page->result(), std::optional(true));
    }

    void jiraFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QString unreachable = QStringLiteral(
            "I couldn't reach your Jira site right now. Double-check the site address, then try "
            "again in a minute.");
        QTest::newRow("invalid credentials")
            << 401 << QByteArray(R"({"message":"jira_invalid_credentials"})")
            << "Those didn't authenticate with Jira. Check the email matches the account that owns "
               "the API token, and that you pasted the whole token.";
        QTest::newRow("invalid site under error")
            << 400 << QByteArray(R"({"error":"jira_invalid_site_url"})")
            << QStringLiteral("That doesn't look like a valid Jira site address. It should look "
                              "like ") +
                   QLatin1String(KeySetupRules::kJiraExampleSite) + QLatin1Char('.');
        QTest::newRow("message wins over error")
            << 400
            << QByteArray(R"({"message":"jira_persist_failed","error":"missing_credentials"})")
            << "Jira checked out, but I couldn't save your credentials. Try again in a minute.";
        QTest::newRow("unreachable with a suffix")
            << 502 << QByteArray(R"({"message":"jira_unreachable_dns"})") << unreachable;
        QTest::newRow("upstream error with a suffix")
            << 502 << QByteArray(R"({"message":"jira_upstream_error_503"})") << unreachable;
        QTest::newRow("unexpected response")
            << 502 << QByteArray(R"({"error":"jira_unexpected_response"})") << unreachable;
        QTest::newRow("missing credentials")
            << 400 << QByteArray(R"({"message":"missing_credentials"})")
            << "One of the fields was blank \u2014 fill in all three.";
        QTest::newRow("codes are exact")
            << 400 << QByteArray(R"({"message":"JIRA_INVALID_CREDENTIALS"})")
            << KeyWizardsTest::kGeneric;
        QTest::newRow("other code")
            << 500 << QByteArray(R"({"message":"jira_bad_day"})") << KeyWizardsTest::kGeneric;
        QTest::newRow("200 refusal has no code")
            << 200 << QByteArray(R"({"status":"error","message":"jira_invalid_credentials"})")
            << KeyWizardsTest::kGeneric;
        QTest::newRow("body not an object")
            << 500 << QByteArray("jira_unreachable") << KeyWizardsTest::kGeneric;
    }

    void jiraFailures()
    {
        using namespace KeyWizardsTest;
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_fixture.fake().on("POST", kJiraPath,
                            FakeService::Reply::bytes(body, status, "application/json"));
        auto* page = new JiraSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        fillJira(page, QStringLiteral("acme.atlassian.net"), QStringLiteral("ana@acme.com"),
                 kJiraToken);
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
        QCOMPARE(page->step(), 1);
        QCOMPARE(errorShown(page), text);
        QCOMPARE(page->siteUrlField()->text(), QStringLiteral("acme.atlassian.net"));
        QCOMPARE(page->apiTokenField()->text(), kJiraToken);
        // Pressing again clears the error and sends again.
        m_fixture.fake().on("POST", kJiraPath, FakeService::Reply::hanging());
        page->primaryButton()->click();
        QVERIFY(errorShown(page).isEmpty());
        QVERIFY(page->isSubmitting());
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().requestsTo("POST", kJiraPath).size(),
                                  qsizetype(2), 3000);
    }

    // A transport failure has no code either.
    void jiraTransportFailure()
    {
        using namespace KeyWizardsTest;
        m_fixture.fake().on("POST", kJiraPath, FakeService::Reply::dropped());
        auto* page = new JiraSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        fillJira(page, QStringLiteral("acme.atlassian.net"), QStringLiteral("ana@acme.com"),
                 kJiraToken);
        page->primaryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 8000);
        QCOMPARE(errorShown(page), kGeneric);
    }

    void gallery_data()
    {
        const QList<std::pair<const char*, const char*>> shots{
            {"openai", "find"},        {"openai", "enter"},        {"openai", "error"},
            {"openai", "done"},        {"heygen", "find"},         {"bolna", "find"},
            {"alohaa", "find"},        {"azure_openai", "find"},   {"azure_openai", "enter"},
            {"alohaa_stream", "find"}, {"alohaa_stream", "enter"}, {"gnani", "find"},
            {"gnani", "enter"},        {"jira", "find"},           {"jira", "enter"},
            {"jira", "checking"},      {"jira", "error"},          {"jira", "done"}};
        SetupWizardTestSupport::addShotRows(shots);
    }

    void gallery()
    {
        using namespace KeyWizardsTest;
        QFETCH(QString, wizard);
        QFETCH(QString, state);
        QFETCH(bool, dark);
        const bool jira = wizard == QLatin1String("jira");
        FakeService::Reply reply = FakeService::Reply::json({{"status", "success"}});
        if (state == QLatin1String("error")) {
            reply = jira ? FakeService::Reply::json({{"message", "jira_invalid_credentials"}}, 401)
                         : FakeService::Reply::json({{"status", "error"}});
        } else if (state == QLatin1String("checking")) {
            reply = FakeService::Reply::hanging();
        }
        m_fixture.fake().on("POST", jira ? kJiraPath : kUserConnections, reply);
        SetupWizardFrame* page = nullptr;
        if (jira) {
            page = new JiraSetupPage;
        } else {
            page = makerFor(wizard)();
        }
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1000)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, 1.0);
        if (state != QLatin1String("find")) {
            if (jira) {
                fillJira(static_cast<JiraSetupPage*>(page), QStringLiteral("acme.atlassian.net"),
                         QStringLiteral("ana@acme.com"), kJiraToken);
            } else {
                auto* keyPage = static_cast<ApiKeyConnectorSetupPage*>(page);
                toEntryStep(keyPage);
                typeInto(keyPage->keyField(), kKey);
                if (keyPage->endpointField()) {
                    typeInto(keyPage->endpointField(),
                             QStringLiteral("https://mine.openai.azure.com"));
                }
            }
        }
        if (state != QLatin1String("find") && state != QLatin1String("enter")) {
            page->primaryButton()->click();
            if (state != QLatin1String("checking")) {
                QTRY_VERIFY_WITH_TIMEOUT(!page->isSubmitting(), 5000);
            }
        }
        SetupWizardTestSupport::saveShot(host.get(), page->pager(),
                                         QStringLiteral("key_wizard_") + wizard + QLatin1Char('_') +
                                             state,
                                         dark, QSize(1100, 1000));
    }
};

KELD_TEST(TestKeyWizards);
#include "tst_key_wizards.moc"
