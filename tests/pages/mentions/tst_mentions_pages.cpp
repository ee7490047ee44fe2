#include "support/overlay_window.h"
#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/mentions/mentions_pages.h"
#include "services/net/dio_client.h"
#include "services/rest/knowledge/mentions_dossier_service.h"
#include "state/mentions_report_builders.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "models/screen_snapshot.h"
#include "models/screen_snapshot_module.h"
#include "utils/async_errors.h"
#include "widgets/mentions/mentions_report_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace MentionsPagesTest {

std::shared_ptr<MentionsDossierService> dossiers()
{
    return std::make_shared<MentionsDossierService>(DioClient::instance());
}

std::unique_ptr<MentionsCurrentController> currentState()
{
    return std::make_unique<MentionsCurrentController>(dossiers());
}

std::unique_ptr<MentionsReportController> reportState(const QString& id)
{
    return std::make_unique<MentionsReportController>(id, dossiers());
}

bool showsText(QWidget* root, const QString& text)
{
    for (auto* label : root->findChildren<StyledTextLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return true;
        }
    }
    return false;
}

FakeService::Reply live(const ordered_json& data)
{
    return FakeService::Reply::json({{"success", true}, {"data", data}});
}

FakeService::Reply report(const ordered_json& data)
{
    return FakeService::Reply::json({{"status", "success"}, {"data", data}});
}

ordered_json mention(const std::string& id)
{
    return {{"id", id}, {"platform", "news"}, {"title", "Title " + id}, {"snippet", "Said " + id}};
}

} // namespace MentionsPagesTest

class TestMentionsPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
    }
    void cleanup()
    {
        m_host.reset();
        m_fixture.tearDown();
    }

    void liveTotalFallsBackToTheRowCount();
    void liveTotalWithoutRowsShowsThePendingSummaryAndTheEmptyState();
    void liveFailureShowsTheFixedCardAndRetries();
    void dossierStatusInAnyCaseShowsCollecting();
    void dossierTitleAndActions_data();
    void dossierTitleAndActions();
    void dossierFailureShowsItsText();
    void pdfWithoutLinkSaysNotAvailable();
    void pdfLinkOpensExternally_data();
    void pdfLinkOpensExternally();
    void dossierRowsFallBackToSignificantMentions();
    void formOnlyForAdministrators_data();
    void formOnlyForAdministrators();
    void checksRunOnSubmit();
    void requestSendsTheTrimmedFieldsAndClearsThem();
    void refusalKeepsTheFieldsAndSaysSoGenerically();
    void snapshotReflectsTheFields();
    void rowsOpenOnlyWebLinks();
    void dateLabelsAndPlatformCounts();
    void richRowsSortNegativeFirst();

private:
    template <class Page> Page* show(Page* page)
    {
        m_host.reset(openOverlayWindow(page, QSize(900, 800)));
        return page;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
};

void TestMentionsPages::liveTotalFallsBackToTheRowCount()
{
    using namespace MentionsPagesTest;
    m_fixture.fake().on(
        "GET", QStringLiteral("/dossier/mentions/current"),
        live({{"mentions", ordered_json::array({mention("a"), mention("b"), mention("c")})}}));
    auto* page = show(new MentionsCurrentPage({.controller = MentionsPagesTest::currentState()}));
    QTRY_VERIFY(page->findChild<MentionsReportBody*>());
    auto* body = page->findChild<MentionsReportBody*>();
    QCOMPARE(body->model().totalMentions, qint64(3));
    QTRY_VERIFY(showsText(page, QStringLiteral("3 mentions")));
    QTRY_VERIFY(showsText(page, QStringLiteral("Summary is being prepared.")));
}

void TestMentionsPages::liveTotalWithoutRowsShowsThePendingSummaryAndTheEmptyState()
{
    using namespace MentionsPagesTest;
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/current"),
                        live({{"totalMentions", 5}}));
    auto* page = show(new MentionsCurrentPage({.controller = MentionsPagesTest::currentState()}));
    QTRY_VERIFY(page->findChild<MentionsReportBody*>());
    QTRY_VERIFY(showsText(page, QStringLiteral("5 mentions")));
    QTRY_VERIFY(showsText(page, QStringLiteral("Summary is being prepared.")));
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("mentionsEmpty")));
    QTRY_VERIFY(showsText(page, QStringLiteral("No mentions so far today.")));
}

void TestMentionsPages::liveFailureShowsTheFixedCardAndRetries()
{
    using namespace MentionsPagesTest;
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/current"),
                        FakeService::Reply::json({{"success", false}, {"message", "Nope"}}));
    auto* page = show(new MentionsCurrentPage({.controller = MentionsPagesTest::currentState()}));
    QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("mentionsError")));
    // The card is made before it is filled in and shown.
    QTRY_VERIFY(showsText(page, QStringLiteral("I couldn't load your mentions.")));
    // The failure's own text is not shown.
    QVERIFY(!showsText(page, QStringLiteral("Nope")));
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/current"),
                        live({{"mentions", ordered_json::array({mention("a")})}}));
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("mentionsRetry")), Qt::LeftButton);
    QTRY_VERIFY(page->findChild<MentionsReportBody*>());
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/dossier/mentions/current")), 2);
}

void TestMentionsPages::dossierStatusInAnyCaseShowsCollecting()
{
    using namespace MentionsPagesTest;
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/reports/r1"),
                        report({{"status", "pending"}, {"subjectName", "Ada"}}));
    auto* page = show(new MentionsDossierReportPage(
        {.controller = MentionsPagesTest::reportState(QStringLiteral("r1"))}));
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(page->compilingStatus(), QStringLiteral("PENDING"));
    QTRY_VERIFY(showsText(page, QStringLiteral("Dossier PENDING")));
    QTRY_VERIFY(showsText(
        page, QStringLiteral("Mentions are being collected. Refresh to check progress.")));
    QVERIFY(!page->findChild<MentionsReportBody*>());
}

void TestMentionsPages::dossierTitleAndActions_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("pdf");
    QTest::newRow("no subject") << QStringLiteral(R"({"status":"COMPLETED"})")
                                << QStringLiteral("Mentions Dossier") << false;
    QTest::newRow("empty subject")
        << QStringLiteral(R"({"subjectName":""})") << QStringLiteral("Mentions Dossier") << false;
    QTest::newRow("subject and pdf")
        << QStringLiteral(R"({"subjectName":"Ada","pdfFileName":"a.pdf"})")
        << QStringLiteral("Mentions of Ada") << true;
    QTest::newRow("null pdf") << QStringLiteral(R"({"subjectName":"Ada","pdfFileName":null})")
                              << QStringLiteral("Mentions of Ada") << false;
}

void TestMentionsPages::dossierTitleAndActions()
{
    QFETCH(QString, body);
    QFETCH(QString, title);
    QFETCH(bool, pdf);
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/reports/r1"),
                        MentionsPagesTest::report(ordered_json::parse(body.toStdString())));
    auto* page = show(new MentionsDossierReportPage(
        {.controller = MentionsPagesTest::reportState(QStringLiteral("r1"))}));
    QCOMPARE(page->title(), QStringLiteral("Mentions Dossier"));
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(page->title(), title);
    QCOMPARE(page->offersPdf(), pdf);
    QCOMPARE(page->scaffold()->params().title, title);
    QCOMPARE(page->scaffold()->params().actions.size(), qsizetype(pdf ? 2 : 1));
}

void TestMentionsPages::dossierFailureShowsItsText()
{
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/reports/r1"),
                        FakeService::Reply::json({{"status", "error"}, {"message", "Gone away"}}));
    auto* page = show(new MentionsDossierReportPage(
        {.controller = MentionsPagesTest::reportState(QStringLiteral("r1"))}));
    QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("dossierError")));
    QTRY_VERIFY(MentionsPagesTest::showsText(page, QStringLiteral("Could not load dossier")));
    QTRY_VERIFY(MentionsPagesTest::showsText(page, QStringLiteral("Gone away")));
}

void TestMentionsPages::pdfWithoutLinkSaysNotAvailable()
{
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/reports/r1"),
                        MentionsPagesTest::report({{"pdfFileName", "a.pdf"}}));
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/reports/r1/pdf"),
                        MentionsPagesTest::report({{"signedUrl", nullptr}}));
    auto* page = show(new MentionsDossierReportPage(
        {.controller = MentionsPagesTest::reportState(QStringLiteral("r1"))}));
    QTRY_VERIFY(page->offersPdf());
    AsyncErrors::detach(page->downloadPdf());
    QTRY_COMPARE(ToastLog::entries().size(), 1);
    QCOMPARE(ToastLog::entries().first().title, QStringLiteral("PDF not available yet"));
}

void TestMentionsPages::pdfLinkOpensExternally_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << QStringLiteral("https://files.example/a.pdf") << true;
    // The link is the service's text: a local file or a script never reaches the launcher.
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
}

void TestMentionsPages::pdfLinkOpensExternally()
{
    QFETCH(QString, link);
    QFETCH(bool, opens);
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/reports/r1"),
                        MentionsPagesTest::report({{"pdfFileName", "a.pdf"}}));
    m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/reports/r1/pdf"),
                        MentionsPagesTest::report({{"signedUrl", link.toStdString()}}));
    QList<QUrl> opened;
    MentionsDossierReportPage::Environment env;
    env.controller = MentionsPagesTest::reportState(QStringLiteral("r1"));
    env.openExternal = [&opened](const QUrl& url) {
        opened.append(url);
        return true;
    };
    auto* page = show(new MentionsDossierReportPage(std::move(env)));
    QTRY_VERIFY(page->offersPdf());
    const int asked =
        m_fixture.fake().count("GET", QStringLiteral("/dossier/mentions/reports/r1/pdf"));
    auto download = page->downloadPdf();
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/dossier/mentions/reports/r1/pdf")),
                 asked + 1);
    if (opens) {
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), QUrl(link));
    }
    // Once the download has ended, whatever it opens is open.
    TestAwait::awaitTask(std::move(download));
    if (!opens) {
        QVERIFY(opened.isEmpty());
    }
    QVERIFY(ToastLog::entries().isEmpty());
}

void TestMentionsPages::dossierRowsFallBackToSignificantMentions()
{
    m_fixture.fake().on(
        "GET", QStringLiteral("/dossier/mentions/reports/r1"),
        MentionsPagesTest::report(
            {{"status", "COMPLETED"},
             {"completedAt", "2025-03-03T23:30:00Z"},
             {"enrichedMentions", ordered_json::array()},
             {"aiAnalysis",
              {{"significantMentions",
                ordered_json::array({{{"author", "Reporter"}, {"content", "Ada spoke."}}})}}}}));
    auto* page = show(new MentionsDossierReportPage(
        {.controller = MentionsPagesTest::reportState(QStringLiteral("r1"))}));
    QTRY_VERIFY(page->findChild<MentionsReportBody*>());
    const MentionsReportViewModel& model = page->findChild<MentionsReportBody*>()->model();
    QCOMPARE(model.rows.size(), qsizetype(1));
    QCOMPARE(model.rows.first().author, std::optional<QString>(QStringLiteral("Reporter")));
    QCOMPARE(model.rows.first().platform, QStringLiteral("news"));
    QCOMPARE(model.dateLabel, QStringLiteral("2025-03-03"));
}

namespace MentionsPagesTest {

MentionsDossierPage::Environment admin()
{
    MentionsDossierPage::Environment env;
    env.role = [] { return std::optional<QString>(QStringLiteral("admin")); };
    env.controller = std::make_unique<MentionsRequestController>(dossiers());
    return env;
}

void fill(MentionsDossierPage* page, const QString& name, const QString& text)
{
    page->field(name)->setText(text);
}

} // namespace MentionsPagesTest

void TestMentionsPages::formOnlyForAdministrators_data()
{
    QTest::addColumn<std::optional<QString>>("role");
    QTest::addColumn<bool>("form");
    QTest::newRow("admin lower case") << std::optional<QString>(QStringLiteral("admin")) << true;
    QTest::newRow("debug") << std::optional<QString>(QStringLiteral("DEBUG")) << true;
    QTest::newRow("member") << std::optional<QString>(QStringLiteral("MEMBER")) << false;
    QTest::newRow("no role") << std::optional<QString>() << false;
}

void TestMentionsPages::formOnlyForAdministrators()
{
    QFETCH(std::optional<QString>, role);
    QFETCH(bool, form);
    MentionsDossierPage::Environment env;
    env.role = [role] { return role; };
    auto* page = show(new MentionsDossierPage(std::move(env)));
    QCOMPARE(page->showsForm(), form);
    QCOMPARE(MentionsPagesTest::showsText(page, QStringLiteral("Admin tool")), !form);
}

void TestMentionsPages::checksRunOnSubmit()
{
    using namespace MentionsPagesTest;
    auto* page = show(new MentionsDossierPage(admin()));
    fill(page, QStringLiteral("subject"), QStringLiteral(" a "));
    fill(page, QStringLiteral("recipient"), QStringLiteral("x@nodot"));
    // Nothing is checked while typing.
    QVERIFY(page->field(QStringLiteral("subject"))->shownError().isEmpty());
    AsyncErrors::detach(page->submit());
    QCOMPARE(page->field(QStringLiteral("subject"))->shownError(),
             QStringLiteral("Enter at least 2 characters"));
    QCOMPARE(page->field(QStringLiteral("recipient"))->shownError(),
             QStringLiteral("Enter a valid email address"));
    QCOMPARE(MentionsDossierPage::recipientError(QStringLiteral("  ")),
             QStringLiteral("Enter a recipient email"));
    QCOMPARE(MentionsDossierPage::splitCsv(QStringLiteral(" a,, b ,,c ")),
             (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/dossier/mentions")), 0);
}

void TestMentionsPages::requestSendsTheTrimmedFieldsAndClearsThem()
{
    using namespace MentionsPagesTest;
    m_fixture.fake().on("POST", QStringLiteral("/dossier/mentions"),
                        FakeService::Reply::json({{"status", "success"}}));
    auto* page = show(new MentionsDossierPage(admin()));
    fill(page, QStringLiteral("subject"), QStringLiteral("  Ada Lovelace "));
    fill(page, QStringLiteral("recipient"), QStringLiteral(" team@firm.example "));
    fill(page, QStringLiteral("aliases"), QStringLiteral(",,"));
    fill(page, QStringLiteral("linkedin"), QStringLiteral(" ada "));
    page->setPeriod(QStringLiteral("30d"));
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    QTRY_COMPARE(m_fixture.fake().count("POST", QStringLiteral("/dossier/mentions")), 1);
    QTRY_VERIFY(!page->isSubmitting());
    const ordered_json body =
        ordered_json::parse(m_fixture.fake()
                                .requestsTo("POST", QStringLiteral("/dossier/mentions"))
                                .first()
                                .body.toStdString());
    QCOMPARE(QString::fromStdString(body.value("subjectName", "")), QStringLiteral("Ada Lovelace"));
    QVERIFY(!body.contains("aliases"));
    QVERIFY(body.contains("socialHandles"));
    QCOMPARE(body["socialHandles"].size(), std::size_t(1));
    QVERIFY(body["socialHandles"].contains("linkedin"));
    QVERIFY(body["regions"] == ordered_json::array({"IN", "US"}));
    QCOMPARE(QString::fromStdString(body.value("period", "")), QStringLiteral("30d"));
    QTRY_COMPARE(ToastLog::entries().size(), 1);
    QCOMPARE(ToastLog::entries().first().title, QStringLiteral("Dossier requested"));
    QCOMPARE(page->field(QStringLiteral("subject"))->text(), QString());
    QCOMPARE(page->field(QStringLiteral("recipient"))->text(), QString());
    QCOMPARE(page->field(QStringLiteral("regions"))->text(), QStringLiteral("IN, US"));
    QCOMPARE(page->period(), QStringLiteral("30d"));
}

void TestMentionsPages::refusalKeepsTheFieldsAndSaysSoGenerically()
{
    using namespace MentionsPagesTest;
    m_fixture.fake().on("POST", QStringLiteral("/dossier/mentions"),
                        FakeService::Reply::json({{"status", "error"}, {"message", "Quota"}}));
    auto* page = show(new MentionsDossierPage(admin()));
    fill(page, QStringLiteral("subject"), QStringLiteral("Ada"));
    fill(page, QStringLiteral("recipient"), QStringLiteral("team@firm.example"));
    AsyncErrors::detach(page->submit());
    QTRY_COMPARE(ToastLog::entries().size(), 1);
    QCOMPARE(ToastLog::entries().first().title, QStringLiteral("Failed to dispatch dossier"));
    QVERIFY(ToastLog::entries().first().message != QStringLiteral("Quota"));
    QTRY_VERIFY(!page->isSubmitting());
    QCOMPARE(page->field(QStringLiteral("subject"))->text(), QStringLiteral("Ada"));
}

void TestMentionsPages::snapshotReflectsTheFields()
{
    using namespace MentionsPagesTest;
    auto* page = show(new MentionsDossierPage(admin()));
    fill(page, QStringLiteral("subject"), QStringLiteral(" Ada "));
    const std::optional<ScreenSnapshot> snapshot = page->buildScreenSnapshot();
    QVERIFY(snapshot);
    QCOMPARE(snapshot->source(), QStringLiteral("mentions.dossier"));
    const ScreenSnapshotModule& module = snapshot->modules().first();
    QCOMPARE(module.summary(), std::optional<QString>(QStringLiteral("Drafting a dossier on Ada")));
    const ordered_json& envelope = module.envelope().json();
    QStringList keys;
    for (const auto& item : envelope.items()) {
        keys.append(QString::fromStdString(item.key()));
    }
    QCOMPARE(keys, (QStringList{QStringLiteral("period"), QStringLiteral("subject"),
                                QStringLiteral("aliases"), QStringLiteral("regions"),
                                QStringLiteral("languages")}));
}

void TestMentionsPages::rowsOpenOnlyWebLinks()
{
    QList<QUrl> opened;
    QStringList pushed;
    MentionsReportBody::Environment env;
    env.openExternal = [&opened](const QUrl& url) {
        opened.append(url);
        return true;
    };
    env.push = [&pushed](const QString& location) { pushed.append(location); };
    auto* body = show(new MentionsReportBody({}, env));
    MentionRowItem row;
    row.id = QStringLiteral("c 1");
    row.sourceUrl = QStringLiteral("javascript:alert(1)");
    QVERIFY(body->openRow(row));
    QVERIFY(opened.isEmpty());
    QCOMPARE(pushed, QStringList{QStringLiteral("/conversation/c%201")});
    row.sourceUrl = QStringLiteral("file:///etc/passwd");
    row.id.reset();
    QVERIFY(!body->openRow(row));
    row.sourceUrl = QStringLiteral("https://news.example/a");
    QVERIFY(body->openRow(row));
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://news.example/a"))});
}

void TestMentionsPages::richRowsSortNegativeFirst()
{
    QCOMPARE(MentionsReportBody::sentimentRank(QStringLiteral("negative")), 0);
    QCOMPARE(MentionsReportBody::sentimentRank(QStringLiteral("positive")), 1);
    QCOMPARE(MentionsReportBody::sentimentRank(QStringLiteral("neutral")), 2);
    QCOMPARE(MentionsReportBody::sentimentRank(std::nullopt), 3);
    QCOMPARE(MentionsReportBody::totalText(1), QStringLiteral("1 mention"));
    QCOMPARE(MentionsReportBody::totalText(0), QStringLiteral("0 mentions"));
    MentionRowItem live;
    live.title = QStringLiteral("A");
    MentionRowItem rich;
    rich.author = QStringLiteral("B");
    QVERIFY(MentionsReportBody::isRich({rich}));
    QVERIFY(!MentionsReportBody::isRich({rich, live}));
}

void TestMentionsPages::dateLabelsAndPlatformCounts()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Timestamp now = Timestamp::now();
    QCOMPARE(liveMentionsViewModel(ordered_json::object(), now).dateLabel, QStringLiteral("Today"));
    QCOMPARE(liveMentionsViewModel({{"windowStart", now.toIso8601().toStdString()}}, now).dateLabel,
             QStringLiteral("Today"));
    QCOMPARE(liveMentionsViewModel({{"windowStart", "2025-03-03T12:00:00Z"}}, now).dateLabel,
             QStringLiteral("Mar 3, 2025"));
    QCOMPARE(liveMentionsViewModel({{"windowStart", "not a date"}}, now).dateLabel,
             QStringLiteral("Today"));
    QLocale::setDefault(before);
    QCOMPARE(dossierMentionsViewModel({{"completedAt", "2025-03-03T23:30:00Z"}}).dateLabel,
             QStringLiteral("2025-03-03"));
    QCOMPARE(dossierMentionsViewModel({{"completedAt", ""}}).dateLabel, QString());
    const MentionsReportViewModel counted = liveMentionsViewModel(
        {{"byPlatform", {{"news", 2}, {"x", 0}, {"y", -1}, {"z", "3"}}}}, now);
    QCOMPARE(counted.byPlatform.size(), qsizetype(1));
    QCOMPARE(counted.byPlatform.value(QStringLiteral("news")), qint64(2));
    // A summary without counters; counters without a summary and no mentions: no notice.
    const MentionsReportViewModel summary =
        liveMentionsViewModel({{"synthesis", {{"executiveSummary", "Calm week."}}}}, now);
    QVERIFY(summary.synthesis && !summary.synthesis->counters);
    QVERIFY(!summary.notice);
    const MentionsReportViewModel counters = liveMentionsViewModel(
        {{"totalMentions", 0}, {"synthesis", {{"aiAnalysis", {{"counters", {{"urgent", 1}}}}}}}},
        now);
    QVERIFY(counters.synthesis && counters.synthesis->counters);
    QVERIFY(!counters.notice);
}

KELD_TEST(TestMentionsPages);
#include "tst_mentions_pages.moc"
