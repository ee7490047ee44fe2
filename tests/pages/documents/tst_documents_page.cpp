#include "services/tst_dio_client_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/hostile_media_addresses.h"
#include "support/overlay_window.h"
#include "support/replies_read.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "pages/documents/documents_page.h"
#include "state/documents/documents_list_controller.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "utils/clock.h"
#include "utils/text_controller.h"
#include "widgets/artifact_panel/artifact_panel_view.h"
#include "widgets/artifact_panel/formats/media_edit_views.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace DocumentsPageTest {

Json doc(const std::string& id, const std::string& name, const std::string& status = "READY",
         const std::string& createdAt = "2026-12-16T10:00:00Z")
{
    return {{"id", id},         {"jobId", "j-" + id},
            {"fileName", name}, {"fileType", "md"},
            {"status", status}, {"createdAt", createdAt},
            {"size", 2048},     {"description", "About " + name}};
}

Reply listOf(const Json& documents)
{
    return Reply::json({{"status", "success"}, {"data", {{"items", documents}}}});
}

QStringList namesOf(const QList<Document>& documents)
{
    QStringList names;
    for (const Document& document : documents) {
        names.append(document.fileName());
    }
    return names;
}

Document parsed(const Json& json)
{
    return Document::fromJson(json);
}

} // namespace DocumentsPageTest

using namespace DocumentsPageTest;

class TestDocumentsPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(u"a"_s, u"r"_s, 3600'000);
        ToastLog::clear();
    }
    void cleanup()
    {
        Clock::setOverride({});
        m_fixture.tearDown();
    }

    void pillLabels();
    void formatOfADocument_data();
    void formatOfADocument();
    void clientFiltersKeepOrder();
    void formatsTravelInSelectionOrderAndStaleLoadsAreDropped();
    void emptyStateWordingFollowsTheQueryOnly();
    void openingUsesTheFreshRecordAndStampsManuscripts_data();
    void openingUsesTheFreshRecordAndStampsManuscripts();
    void openingAStillProcessingDocumentSaysSo();
    void aDocumentOutsideTheWebWritesNothing_data() { HostileMediaAddresses::addRows(); }
    void aDocumentOutsideTheWebWritesNothing();
    void anUnknownFormatOnlyToasts();
    void gallery_data() { Gallery::addLookRows(); }
    void gallery();

private:
    DioTestSupport::Fixture m_fixture;
};

void TestDocumentsPage::pillLabels()
{
    QCOMPARE(DocumentsPage::formatPillLabel({}), u"All formats"_s);
    QCOMPARE(DocumentsPage::formatPillLabel({u"data"_s}), u"XLS/CSV"_s);
    QCOMPARE(DocumentsPage::formatPillLabel({u"odd"_s}), u"Format"_s);
    QCOMPARE(DocumentsPage::formatPillLabel({u"images"_s, u"documents"_s}), u"2 formats"_s);
    QCOMPARE(DocumentsPage::statusPillLabel(std::nullopt), u"All statuses"_s);
    QCOMPARE(DocumentsPage::statusPillLabel(DocumentStatus::queued), u"Queued"_s);
}

void TestDocumentsPage::formatOfADocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<int>("format");
    QTest::newRow("by extension") << "deck.sorel.html"
                                  << "" << int(DocumentFormat::deck);
    QTest::newRow("plain text without extension opens as markdown")
        << "notes"
        << "text/plain" << int(DocumentFormat::markdown);
    QTest::newRow("csv by MIME type in capitals") << "export"
                                                  << "Text/CSV" << int(DocumentFormat::csv);
    QTest::newRow("legacy excel") << "sheet"
                                  << "application/vnd.ms-excel" << int(DocumentFormat::xlsx);
    QTest::newRow("a zip archive has none") << "bundle"
                                            << "application/zip" << -1;
}

void TestDocumentsPage::formatOfADocument()
{
    QFETCH(QString, name);
    QFETCH(QString, mime);
    QFETCH(int, format);
    Json json = doc("d1", name.toStdString());
    if (!mime.isEmpty()) {
        json["mimeType"] = mime.toStdString();
    }
    const auto found = DocumentsPage::formatFor(parsed(json));
    QCOMPARE(found ? int(*found) : -1, format);
}

void TestDocumentsPage::clientFiltersKeepOrder()
{
    const Timestamp now = *Timestamp::parseIso8601(u"2026-12-17T12:00:00Z"_s);
    Json tagged = doc("a", "Budget.md", "READY", "2026-12-16T12:00:00Z");
    tagged["tags"] = {"q3-report"};
    const QList<Document> all{
        parsed(tagged),
        parsed(doc("b", "Old plan.md", "FAILED", "2026-12-10T12:00:00Z")),
        parsed(doc("c", "Q3 notes.md", "PROCESSING", "2026-12-17T08:00:00Z")),
    };
    QCOMPARE(namesOf(DocumentsPage::applyFilters(all, false, u"q3"_s, std::nullopt, now)),
             (QStringList{u"Budget.md"_s, u"Q3 notes.md"_s}));
    // A leading blank stays in the query.
    QCOMPARE(namesOf(DocumentsPage::applyFilters(all, false, u" notes"_s, std::nullopt, now)),
             (QStringList{u"Q3 notes.md"_s}));
    // Seven days ago exactly is no longer recent.
    QCOMPARE(namesOf(DocumentsPage::applyFilters(all, true, {}, std::nullopt, now)),
             (QStringList{u"Budget.md"_s, u"Q3 notes.md"_s}));
    QCOMPARE(namesOf(DocumentsPage::applyFilters(all, false, {}, DocumentStatus::failed, now)),
             (QStringList{u"Old plan.md"_s}));
}

void TestDocumentsPage::formatsTravelInSelectionOrderAndStaleLoadsAreDropped()
{
    // The first load answers last: its list must never replace the later one's.
    m_fixture.fake().on(
        "GET", u"/documents/available"_s, [](const FakeService::RecordedRequest& r) {
            const QString formats = r.query.queryItemValue(u"formats"_s, QUrl::FullyDecoded);
            if (formats.isEmpty() && !r.query.hasQueryItem(u"formats"_s)) {
                return listOf(Json::array({doc("s", "Stale.md")}))
                    .withDelay(std::chrono::milliseconds(600));
            }
            return listOf(Json::array({doc("f", ("For " + formats).toStdString())}));
        });
    ArtifactPanelController panel;
    DocumentsPage page(false, &panel, std::make_unique<DocumentsListController>());
    page.toggleFormat(u"images"_s);
    page.toggleFormat(u"documents"_s);
    QCOMPARE(page.formatPill()->label(), u"2 formats"_s);
    QTRY_VERIFY(!page.isLoading());
    QCOMPARE(namesOf(page.shownDocuments()), QStringList{u"For images,documents"_s});
    // The first load's late answer, once the page has read it.
    QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
    QCOMPARE(namesOf(page.shownDocuments()), QStringList{u"For images,documents"_s});

    const auto requests = m_fixture.fake().requestsTo("GET", u"/documents/available"_s);
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(2).query.queryItemValue(u"formats"_s, QUrl::FullyDecoded),
             u"images,documents"_s);
    QCOMPARE(requests.at(2).query.queryItemValue(u"page"_s), u"1"_s);
    QCOMPARE(requests.at(2).query.queryItemValue(u"limit"_s), u"20"_s);

    page.toggleFormat(u"images"_s);
    page.toggleFormat(u"documents"_s);
    QCOMPARE(page.formatPill()->label(), u"All formats"_s);
    QTRY_COMPARE(m_fixture.fake().requestsTo("GET", u"/documents/available"_s).size(), 5);
    QVERIFY(!m_fixture.fake()
                 .requestsTo("GET", u"/documents/available"_s)
                 .at(4)
                 .query.hasQueryItem(u"formats"_s));
}

void TestDocumentsPage::emptyStateWordingFollowsTheQueryOnly()
{
    m_fixture.fake().on("GET", u"/documents/available"_s,
                        listOf(Json::array({doc("a", "Plan.md", "READY")})));
    ArtifactPanelController panel;
    DocumentsPage page(false, &panel, std::make_unique<DocumentsListController>());
    QTRY_VERIFY(!page.isLoading());
    page.setStatusFilter(DocumentStatus::failed);
    auto* empty = page.findChild<ElegantEmptyState*>(u"documentsEmpty"_s);
    QVERIFY(empty);
    QCOMPARE(empty->titleLabel()->text(), u"No documents yet"_s);
    page.searchController()->setText(u"zzz"_s);
    QTRY_VERIFY(page.findChildren<ElegantEmptyState*>(u"documentsEmpty"_s).size() >= 1);
    bool found = false;
    for (auto* state : page.findChildren<ElegantEmptyState*>(u"documentsEmpty"_s)) {
        found = found || state->titleLabel()->text() == u"No documents found"_s;
    }
    QVERIFY(found);
}

void TestDocumentsPage::openingUsesTheFreshRecordAndStampsManuscripts_data()
{
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<bool>("canSave");
    QTest::addColumn<bool>("manuscript");
    QTest::newRow("a stamped manuscript that can be saved")
        << R"({"manuscript": true})" << true << true;
    QTest::newRow("the text true is no stamp") << R"({"manuscript": "true"})" << false << false;
    QTest::newRow("no key") << "{}" << true << false;
}

void TestDocumentsPage::openingUsesTheFreshRecordAndStampsManuscripts()
{
    QFETCH(QString, metadata);
    QFETCH(bool, canSave);
    QFETCH(bool, manuscript);
    m_fixture.fake().on("GET", u"/documents/available"_s, listOf(Json::array()));
    Json fresh = doc("m1", "Book.md");
    fresh["documentUrl"] = m_fixture.fake().url(u"/files/book.md"_s).toString().toStdString();
    fresh["canSave"] = canSave;
    fresh["contentHash"] = "h-1";
    fresh["metadata"] = Json::parse(metadata.toStdString());
    m_fixture.fake().on("GET", u"/documents/m1"_s,
                        Reply::json({{"status", "success"}, {"data", fresh}}));
    m_fixture.fake().on("GET", u"/files/book.md"_s, Reply::bytes("# Book\n\n## One\n"));
    m_fixture.fake().on("POST", u"/documents/m1/write-lease"_s,
                        Reply::json({{"data", {{"leaseToken", "lt"}}}}));
    ArtifactPanelController panel;
    DocumentsPage page(false, &panel, std::make_unique<DocumentsListController>());
    QTRY_VERIFY(!page.isLoading());
    TestAwait::awaitTask(page.openDocument(parsed(doc("m1", "Book.md"))));
    QVERIFY(panel.openRecord());
    QCOMPARE(panel.openRecord()->backendArtifactId, std::optional(u"m1"_s));
    QCOMPARE(panel.openRecord()->saveUrl().has_value(), canSave);
    if (canSave) {
        QCOMPARE(*panel.openRecord()->saveUrl(), u"/documents/m1/content"_s);
        QCOMPARE(panel.editSession()->contentHash, std::optional(u"h-1"_s));
    }
    auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(panel.openRecord()->buffer);
    QVERIFY(buffer);
    QVERIFY(buffer->isManuscriptKnown());
    QCOMPARE(buffer->isManuscript(), manuscript);
}

void TestDocumentsPage::openingAStillProcessingDocumentSaysSo()
{
    m_fixture.fake().on("GET", u"/documents/available"_s, listOf(Json::array()));
    Json fresh = doc("p1", "Later.md");
    fresh["documentUrl"] = "";
    m_fixture.fake().on("GET", u"/documents/p1"_s,
                        Reply::json({{"status", "success"}, {"data", fresh}}));
    ArtifactPanelController panel;
    DocumentsPage page(false, &panel, std::make_unique<DocumentsListController>());
    TestAwait::awaitTask(page.openDocument(parsed(doc("p1", "Later.md"))));
    QVERIFY(!panel.isLoading());
    QCOMPARE(panel.errorText(), u"This document is still processing. Try again in a moment."_s);
}

// An audio document whose address is no web address: the panel shows why it cannot open it,
// no player is made of the address (the media module's own would run it), nothing is written.
void TestDocumentsPage::aDocumentOutsideTheWebWritesNothing()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString target = dir.filePath(u"written.txt"_s);
    const HostileMediaAddresses::CountedModulePlayers players;
    m_fixture.fake().on("GET", u"/documents/available"_s, listOf(Json::array()));
    Json fresh = doc("a1", "briefing.mp3");
    fresh["fileType"] = "mp3";
    fresh["documentUrl"] = HostileMediaAddresses::address(kind, target).toStdString();
    m_fixture.fake().on("GET", u"/documents/a1"_s,
                        Reply::json({{"status", "success"}, {"data", fresh}}));
    ArtifactPanelController panel;
    ArtifactPanelView view(&panel);
    view.resize(520, 600);
    view.show();
    DocumentsPage page(false, &panel, std::make_unique<DocumentsListController>());
    TestAwait::awaitTask(page.openDocument(parsed(fresh)));
    QVERIFY(!panel.isLoading());
    QCOMPARE(panel.errorText(), u"This file's address can't be opened here."_s);
    QVERIFY(!panel.openRecord());
    QVERIFY(!view.findChild<AudioArtifactView*>());
    QCOMPARE(players.made, 0);
    QVERIFY(!QFile::exists(target));
}

void TestDocumentsPage::anUnknownFormatOnlyToasts()
{
    m_fixture.fake().on("GET", u"/documents/available"_s, listOf(Json::array()));
    ArtifactPanelController panel;
    auto* page = new DocumentsPage(false, &panel, std::make_unique<DocumentsListController>());
    const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
    QVERIFY(host);
    Json zip = doc("z1", "bundle");
    zip["mimeType"] = "application/zip";
    TestAwait::awaitTask(page->openDocument(parsed(zip)));
    QCOMPARE(shownToastTitles(), QStringList{u"Document: bundle"_s});
    QVERIFY(!panel.isLoading());
    QCOMPARE(m_fixture.fake().count("GET", u"/documents/z1"_s), 0);
}

void TestDocumentsPage::gallery()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    if (zoom != 1.0) {
        QSKIP("light and dark at 100 % are enough for the documents page");
    }
    AppFonts::ensureLoaded();
    Json failed = doc("c", "Donor list.csv", "FAILED");
    failed["error"] = "The file could not be read: row 12 has 40 columns.";
    Json tagged = doc("a", "Party manifesto draft.md", "READY");
    tagged["tags"] = {"manifesto", "draft", "2027", "extra"};
    m_fixture.fake().on("GET", u"/documents/available"_s,
                        listOf(Json::array({tagged, doc("b", "Q3 P&L.xlsx", "PROCESSING"), failed,
                                            doc("d", "Candidate CV.pdf", "QUEUED")})));
    const QSize size(1100, 860);
    Gallery::Backdrop root;
    Gallery::applyLook(&root, dark, zoom);
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(0, 0, 0, 0);
    ArtifactPanelController panel;
    auto* page = new DocumentsPage(false, &panel, std::make_unique<DocumentsListController>());
    layout->addWidget(page);
    root.resize(size);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QTRY_VERIFY(!page->isLoading());
    finishAnimations(&root);
    QVERIFY(!Gallery::save(&root, u"documents_page_"_s + Gallery::tag(dark, zoom), size).isEmpty());
}

KELD_TEST(TestDocumentsPage);
#include "tst_documents_page.moc"
