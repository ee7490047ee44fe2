#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "widgets/chat/document_filter_chip.h"
#include "widgets/chat/document_picker_row.h"
#include "widgets/chat/document_picker_sheet.h"

#include <QTest>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

Json documentJson(const QString& id, const QString& fileName, const QString& mime = {},
                  const QString& summary = {})
{
    Json json{{"id", id.toStdString()},
              {"fileName", fileName.toStdString()},
              {"createdAt", "2026-03-01T10:00:00Z"},
              {"documentUrl", ("https://files.example/" + id).toStdString()}};
    if (!mime.isEmpty()) {
        json["mimeType"] = mime.toStdString();
    }
    if (!summary.isEmpty()) {
        json["summary"] = summary.toStdString();
    }
    return json;
}

Document document(const QString& fileName, const QString& mime = {}, const QString& summary = {})
{
    return Document::fromJson(documentJson(QStringLiteral("d"), fileName, mime, summary));
}

// A library of each kind, a PDF and a file of no kind.
Json documentPickerSheetLibrary()
{
    return Json{
        {"status", "success"},
        {"data",
         {{"items",
           {documentJson("m1", "Launch plan.md", "", "Timeline for the spring launch"),
            documentJson("c1", "leads.csv"), documentJson("x1", "Budget 2026.xlsx"),
            documentJson("p1", "Contract.pdf", "application/pdf"), documentJson("t1", "README.TXT"),
            documentJson("z1", "archive.zip", "application/zip")}}}}};
}

QStringList rowNames(const DocumentPickerSheet& sheet)
{
    QStringList names;
    for (const DocumentPickerRow* row : sheet.rows()) {
        names.append(row->fileNameText());
    }
    return names;
}

} // namespace

class TestDocumentPickerSheet final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
    }
    void cleanup() { m_host.reset(); }

    void kindOf_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("kind");
        QTest::newRow("upper-case TXT is markdown") << "README.TXT"
                                                    << ""
                                                    << "markdown";
        QTest::newRow("md") << "a.md"
                            << ""
                            << "markdown";
        QTest::newRow("markdown") << "a.markdown"
                                  << ""
                                  << "markdown";
        QTest::newRow("text") << "a.text"
                              << ""
                              << "markdown";
        QTest::newRow("CSV") << "Leads.CSV"
                             << ""
                             << "csv";
        QTest::newRow("xlsx") << "b.xlsx"
                              << ""
                              << "xlsx";
        QTest::newRow("xls by its MIME type") << "old.xls"
                                              << "application/vnd.ms-excel"
                                              << "xlsx";
        QTest::newRow("xls without a MIME type") << "old.xls"
                                                 << ""
                                                 << "";
        QTest::newRow("MIME type in upper case") << "export"
                                                 << "TEXT/CSV"
                                                 << "csv";
        QTest::newRow("plain text MIME") << "notes"
                                         << "text/plain"
                                         << "markdown";
        QTest::newRow("spreadsheet MIME")
            << "sheet"
            << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
            << "xlsx";
        QTest::newRow("PDF") << "Contract.pdf"
                             << "application/pdf"
                             << "";
        QTest::newRow("PDF named like text by MIME") << "scan.pdf"
                                                     << "application/pdf"
                                                     << "";
        QTest::newRow("extension wins over MIME") << "data.csv"
                                                  << "text/plain"
                                                  << "csv";
        QTest::newRow("docx") << "letter.docx"
                              << ""
                              << "";
        QTest::newRow("no extension, no MIME") << "Makefile"
                                               << ""
                                               << "";
    }
    void kindOf()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, mime);
        QFETCH(QString, kind);
        QCOMPARE(DocumentPickerSheet::kindOf(document(fileName, mime)).value_or(QString()), kind);
    }

    void visibleEntries_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("names");
        const QStringList all{"Launch plan.md", "leads.csv", "Budget 2026.xlsx", "README.TXT"};
        QTest::newRow("all supported, in order, never the PDF") << "" << QStringList{} << all;
        QTest::newRow("CSV and Excel together")
            << "" << QStringList{"csv", "xlsx"} << QStringList{"leads.csv", "Budget 2026.xlsx"};
        QTest::newRow("markdown holds plain text")
            << "" << QStringList{"markdown"} << QStringList{"Launch plan.md", "README.TXT"};
        QTest::newRow("a match in the summary only")
            << "  SPRING " << QStringList{} << QStringList{"Launch plan.md"};
        QTest::newRow("file name, ignoring case")
            << "budget" << QStringList{} << QStringList{"Budget 2026.xlsx"};
        QTest::newRow("search and kind together") << "lead" << QStringList{"xlsx"} << QStringList{};
        QTest::newRow("blank search lists all") << "   " << QStringList{} << all;
        QTest::newRow("a PDF never matches") << "contract" << QStringList{} << QStringList{};
    }
    void visibleEntries()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, names);
        QList<Document> documents;
        const Json all = documentPickerSheetLibrary();
        for (const Json& item : all["data"]["items"]) {
            documents.append(Document::fromJson(item));
        }
        const QSet<QString> selected(kinds.begin(), kinds.end());
        QStringList shown;
        for (const auto& entry : DocumentPickerSheet::visibleEntries(documents, search, selected)) {
            shown.append(entry.document.fileName());
        }
        QCOMPARE(shown, names);
    }

    void loadsTheLibraryAndFilters()
    {
        m_host->fake.on("GET", "/documents/available", Reply::json(documentPickerSheetLibrary()));
        DocumentPickerSheet sheet;
        QCOMPARE(sheet.view(), DocumentPickerSheet::View::loading);
        QTRY_COMPARE(sheet.view(), DocumentPickerSheet::View::list);
        QCOMPARE(m_host->fake.requests().first().query.toString(QUrl::FullyDecoded),
                 QStringLiteral("page=1&limit=100&formats=documents,data"));
        QCOMPARE(rowNames(sheet),
                 (QStringList{"Launch plan.md", "leads.csv", "Budget 2026.xlsx", "README.TXT"}));
        QCOMPARE(sheet.rows().at(3)->kind(), QStringLiteral("markdown"));
        QCOMPARE(sheet.rows().first()->summaryText(),
                 QStringLiteral("Timeline for the spring launch"));
        QVERIFY(sheet.rows().at(1)->summaryText().isEmpty());

        // The chips in order; CSV and Excel together, then both off again.
        QList<DocumentFilterChip*> chips = sheet.filterChips();
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips.at(0)->label() + chips.at(1)->label() + chips.at(2)->label(),
                 QStringLiteral("MarkdownCSVExcel"));
        QTest::keyClick(chips.at(1), Qt::Key_Space);
        QTest::keyClick(chips.at(2), Qt::Key_Space);
        QVERIFY(chips.at(1)->isSelected() && chips.at(2)->isSelected() &&
                !chips.at(0)->isSelected());
        QCOMPARE(rowNames(sheet), (QStringList{"leads.csv", "Budget 2026.xlsx"}));
        sheet.toggleKind(QStringLiteral("csv"));
        sheet.toggleKind(QStringLiteral("xlsx"));
        QVERIFY(!chips.at(1)->isSelected());
        QCOMPARE(sheet.rows().size(), 4);

        sheet.setSearchText(QStringLiteral("nothing like it"));
        QCOMPARE(sheet.view(), DocumentPickerSheet::View::noMatches);
        QCOMPARE(sheet.messageLines(), QStringList{QStringLiteral("No matches.")});
        sheet.setSearchText(QString());
        QCOMPARE(sheet.view(), DocumentPickerSheet::View::list);
        // Only the first page is asked for.
        QCOMPARE(m_host->fake.requests().size(), 1);
    }

    // The service answers its failures with an empty list: the empty library, inviting an upload.
    void emptyStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no documents")
            << 200 << QByteArray(R"({"status":"success","data":{"items":[]}})");
        QTest::newRow("only PDFs")
            << 200
            << QByteArray::fromStdString(
                   Json{{"status", "success"},
                        {"data", {{"items", {documentJson("p", "a.pdf", "application/pdf")}}}}}
                       .dump());
        QTest::newRow("500") << 500 << QByteArray();
        QTest::newRow("malformed") << 200 << QByteArray("{\"status\":");
    }
    void emptyStates()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_host->fake.on("GET", "/documents/available",
                        Reply::bytes(body, status, "application/json"));
        DocumentPickerSheet sheet;
        QTRY_COMPARE(sheet.view(), DocumentPickerSheet::View::empty);
        QCOMPARE(sheet.messageLines(),
                 (QStringList{"No supported documents in your library yet.",
                              "Upload a CSV, Markdown, or Excel file via the Documents page."}));
        // A selected kind turns the empty library into "No matches.".
        sheet.toggleKind(QStringLiteral("csv"));
        QCOMPARE(sheet.view(), DocumentPickerSheet::View::noMatches);
    }

    void failureShowsItsText()
    {
        m_host->fake.on("GET", "/documents/available", Reply::json(documentPickerSheetLibrary()));
        DocumentPickerSheet sheet;
        sheet.failLoadForTest(QStringLiteral("Connection refused"));
        QCOMPARE(sheet.view(), DocumentPickerSheet::View::error);
        QCOMPARE(sheet.messageLines(),
                 (QStringList{"Could not load documents.", "Connection refused"}));
        QVERIFY(!sheet.isLoading());
    }

    // A click closes the dialog and then hands over the reference; the library loads again on
    // the next opening.
    void choosingClosesThenCalls()
    {
        m_host->fake.on("GET", "/documents/available", Reply::json(documentPickerSheetLibrary()));
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> window(openOverlayWindow(page, {1000, 760}));
        QVERIFY(window);
        std::optional<BoundArtifact> picked;
        bool closedFirst = false;
        QPointer<ElegantRoute> route;
        QCoro::Task<void> shown = DocumentPickerSheet::show(page, [&](const BoundArtifact& a) {
            picked = a;
            closedFirst = !route || route->isFinished();
        });
        DocumentPickerSheet* sheet = window->findChild<DocumentPickerSheet*>();
        QVERIFY(sheet);
        route = ElegantRoute::of(sheet);
        QVERIFY(route);
        QTRY_COMPARE(sheet->view(), DocumentPickerSheet::View::list);
        // Typing goes to the search field.
        QTRY_VERIFY(sheet->searchField()->hasFocus());
        // Within 32 / 64 of the window, at most 520 × 560.
        QCOMPARE(sheet->cardRect().width(), 520);
        QCOMPARE(sheet->cardRect().height(), 560);
        DocumentPickerRow* row = sheet->rows().at(3);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        TestAwait::awaitTask(std::move(shown));
        QVERIFY(picked);
        QVERIFY(closedFirst);
        QCOMPARE(picked->artifactId(), QStringLiteral("t1"));
        QCOMPARE(picked->kind(), QStringLiteral("markdown"));
        QCOMPARE(picked->fileName(), QStringLiteral("README.TXT"));
        QCOMPARE(picked->role(), BoundArtifactRole::Referenced);
        QCOMPARE(picked->downloadUrl().value_or(QString()),
                 QStringLiteral("https://files.example/t1"));
        QVERIFY(!picked->summary());

        // Closed without a choice (Escape): nothing is called.
        picked.reset();
        QCoro::Task<void> again =
            DocumentPickerSheet::show(page, [&](const BoundArtifact& a) { picked = a; });
        sheet = window->findChild<DocumentPickerSheet*>();
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->view(), DocumentPickerSheet::View::list);
        QCOMPARE(m_host->fake.count("GET", "/documents/available"), 2);
        QTest::keyClick(sheet, Qt::Key_Escape);
        TestAwait::awaitTask(std::move(again));
        QVERIFY(!picked);
    }

    void smallWindowKeepsTheInsets()
    {
        m_host->fake.on("GET", "/documents/available", Reply::json(documentPickerSheetLibrary()));
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> window(openOverlayWindow(page, {400, 500}));
        QVERIFY(window);
        QCoro::Task<void> shown = DocumentPickerSheet::show(page, [](const BoundArtifact&) {});
        DocumentPickerSheet* sheet = window->findChild<DocumentPickerSheet*>();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isSettled());
        QCOMPARE(sheet->cardRect().width(), 400 - 64);
        QCOMPARE(sheet->cardRect().height(), 500 - 128);
        QTest::keyClick(sheet, Qt::Key_Escape);
        TestAwait::awaitTask(std::move(shown));
    }

private:
    std::unique_ptr<LoopbackServiceHost> m_host;
};

KELD_TEST(TestDocumentPickerSheet);
#include "tst_document_picker_sheet.moc"
