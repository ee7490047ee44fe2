#include "stored_zip_writer.h"
#include "support/await_task.h"
#include "support/test_registry.h"

#include "state/artifact_panel/csv_buffer.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/xlsx_buffer.h"
#include "utils/text_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<int> bufferRowIds(const CsvBuffer& buffer)
{
    QList<int> ids;
    for (const CsvRow& row : buffer.rows()) {
        ids.append(row.id);
    }
    return ids;
}

QList<QStringList> bufferCellsOf(const CsvBuffer& buffer)
{
    QList<QStringList> cells;
    for (const CsvRow& row : buffer.rows()) {
        cells.append(row.cells);
    }
    return cells;
}

QByteArray bufferCell(const char* ref, const QByteArray& value, const QByteArray& type = {})
{
    return "<c r=\"" + QByteArray(ref) + "\"" + (type.isEmpty() ? "" : " t=\"" + type + "\"") +
           "><v>" + value + "</v></c>";
}

} // namespace

// The markdown, CSV and spreadsheet buffers of the artifact panel.
class TestArtifactBuffers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- CSV ---------------------------------------------------------------------------------

    void csvRoundTripKeepsQuotesAndWritesCrlf()
    {
        const QByteArray source = "name,note\r\n\"Smith, J\",\"said \"\"hi\"\"\"\r\n"
                                  "plain,\"two\nlines\"\r\n";
        auto buffer = CsvBuffer::fromBytes(source);
        QCOMPARE(buffer->headers(), (QStringList{u"name"_s, u"note"_s}));
        QCOMPARE(bufferCellsOf(*buffer), (QList<QStringList>{{u"Smith, J"_s, u"said \"hi\""_s},
                                                             {u"plain"_s, u"two\nlines"_s}}));
        QVERIFY(!buffer->isDirty());
        const QByteArray written = buffer->serialize();
        QCOMPARE(written, QByteArray("name,note\r\n\"Smith, J\",\"said \"\"hi\"\"\"\r\n"
                                     "plain,\"two\nlines\""));
        auto again = CsvBuffer::fromBytes(written);
        QCOMPARE(again->headers(), buffer->headers());
        QCOMPARE(bufferCellsOf(*again), bufferCellsOf(*buffer));
    }

    void csvReading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("no bytes") << QByteArray() << QStringList{u"column_1"_s}
                                  << QList<QStringList>{};
        QTest::newRow("header only")
            << QByteArray("a,b\n") << QStringList{u"a"_s, u"b"_s} << QList<QStringList>{};
        QTest::newRow("old Mac and mixed line ends")
            << QByteArray("a,b\r1,2\r\n3,4\n") << QStringList{u"a"_s, u"b"_s}
            << QList<QStringList>{{u"1"_s, u"2"_s}, {u"3"_s, u"4"_s}};
        QTest::newRow("short padded, long cut")
            << QByteArray("a,b\n1\n1,2,3") << QStringList{u"a"_s, u"b"_s}
            << QList<QStringList>{{u"1"_s, u""_s}, {u"1"_s, u"2"_s}};
        QTest::newRow("empty line is a row of empty cells")
            << QByteArray("a,b\n1,2\n\n3,4") << QStringList{u"a"_s, u"b"_s}
            << QList<QStringList>{{u"1"_s, u"2"_s}, {u""_s, u""_s}, {u"3"_s, u"4"_s}};
        QTest::newRow("numbers stay text")
            << QByteArray("a,b\n007,1e3") << QStringList{u"a"_s, u"b"_s}
            << QList<QStringList>{{u"007"_s, u"1e3"_s}};
    }
    void csvReading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, headers);
        QFETCH(QList<QStringList>, rows);
        auto buffer = CsvBuffer::fromBytes(bytes);
        QCOMPARE(buffer->headers(), headers);
        QCOMPARE(bufferCellsOf(*buffer), rows);
    }

    void csvRowIdsAreNeverReused()
    {
        auto buffer = CsvBuffer::fromBytes("h\n1\n2\n3");
        QCOMPARE(bufferRowIds(*buffer), (QList<int>{0, 1, 2}));
        buffer->deleteRowById(2);
        QCOMPARE(buffer->insertRow(99, {u"x"_s}).id, 3);
        QCOMPARE(bufferRowIds(*buffer), (QList<int>{0, 1, 3}));
        QCOMPARE(buffer->duplicateRow(0)->id, 4);
        QCOMPARE(bufferRowIds(*buffer), (QList<int>{0, 4, 1, 3}));
        QCOMPARE(buffer->insertRow(-5).id, 5);
        QCOMPARE(buffer->indexOfRowId(5), 0);
        QCOMPARE(buffer->indexOfRowId(2), -1);
    }

    void csvRefusedReordersLeaveTheBufferClean_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("an id named twice") << QList<int>{0, 0, 2};
        QTest::newRow("one missing") << QList<int>{0, 1};
        QTest::newRow("one extra") << QList<int>{0, 1, 2, 3};
        QTest::newRow("unknown id") << QList<int>{0, 1, 7};
    }
    void csvRefusedReordersLeaveTheBufferClean()
    {
        QFETCH(QList<int>, order);
        auto buffer = CsvBuffer::fromBytes("h\na\nb\nc");
        QSignalSpy spy(buffer.get(), &Artifact::changed);
        buffer->reorderRowsByIds(order);
        QCOMPARE(bufferRowIds(*buffer), (QList<int>{0, 1, 2}));
        QVERIFY(!buffer->isDirty());
        QCOMPARE(spy.count(), 0);
    }

    void csvEditsMarkDirtyOnce()
    {
        auto buffer = CsvBuffer::fromBytes("a,b,c\n1,2,3");
        QSignalSpy spy(buffer.get(), &Artifact::changed);
        buffer->renameColumn(0, u"a"_s);
        buffer->deleteColumn(-1);
        buffer->reorderColumns({0, 0, 1});
        QVERIFY(!buffer->isDirty());
        buffer->reorderRowsByIds({0});
        buffer->setCellById(0, 1, u"two"_s);
        buffer->reorderColumns({2, 0, 1});
        buffer->insertColumn(99, u"d"_s, {u"4"_s});
        QVERIFY(buffer->isDirty());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(buffer->headers(), (QStringList{u"c"_s, u"a"_s, u"b"_s, u"d"_s}));
        QCOMPARE(buffer->columnCells(2), QStringList{u"two"_s});
        QCOMPARE(buffer->columnCells(9), QStringList{});
        auto single = CsvBuffer::fromBytes("only\nx");
        single->deleteColumn(0);
        QCOMPARE(single->columnCount(), 1);
    }

    void csvMarkdownTable()
    {
        auto buffer = CsvBuffer::fromBytes("\"a|b\",c\n\"x\ny\",z");
        QCOMPARE(buffer->toMarkdownTable(), u"| a\\|b | c |\n| --- | --- |\n| x y | z |\n"_s);
        QCOMPARE(CsvBuffer::fromBytes({})->toMarkdownTable(), u"| column_1 |\n| --- |\n"_s);
    }

    // --- markdown ----------------------------------------------------------------------------

    void markdownTypingBackIsClean()
    {
        auto buffer = MarkdownBuffer::fromBytes("abc");
        QSignalSpy spy(buffer.get(), &Artifact::changed);
        buffer->textController().setText(u"abcd"_s);
        QVERIFY(buffer->isDirty());
        buffer->textController().setText(u"abc"_s);
        QVERIFY(!buffer->isDirty());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(buffer->originalBytes(), std::optional<QByteArray>("abc"));
        buffer->markManuscript(false);
        QCOMPARE(spy.count(), 2);
        buffer->setText(u"saved"_s);
        buffer->markClean(QByteArray("saved"));
        buffer->setText(u"abc"_s);
        QVERIFY(buffer->isDirty());
        QCOMPARE(MarkdownBuffer::fromBytes("a\xff")->text(), QStringLiteral("a\uFFFD"));
    }

    void manuscriptChapters()
    {
        const QString text = u"## One\n### Not\n##Two\n##   \n##  Chapter 2 \r\nx\n## Last"_s;
        QCOMPARE(ManuscriptToc::parse(text),
                 (QList<ManuscriptChapterHeading>{{u"One"_s, 0},
                                                  {u"Chapter 2"_s, text.indexOf(u"##  Ch"_s)},
                                                  {u"Last"_s, text.lastIndexOf(u"## "_s)}}));
    }

    // --- spreadsheets ------------------------------------------------------------------------

    void xlsxSparseCellsGiveAFullGrid()
    {
        const QByteArray bytes = StoredZip::workbook(
            {{u"Data"_s, "<row r=\"1\">" + bufferCell("A1", "0", "s") + "</row><row r=\"3\">" +
                             bufferCell("C3", "y", "str") + "</row>"},
             {u"Summary"_s, "<row r=\"1\">" + bufferCell("B1", "1", "b") + bufferCell("A1", "7") +
                                "</row><row r=\"2\"><c r=\"D2\"/></row>"}},
            {u"x"_s});
        auto buffer = XlsxBuffer::fromBytes(bytes);
        QCOMPARE(buffer->sheetNames(), (QStringList{u"Data"_s, u"Summary"_s}));
        QCOMPARE(buffer->activeSheetName(), std::optional<QString>(u"Data"_s));
        QCOMPARE(buffer->headersFor(u"Data"_s), (QStringList{u"x"_s, u""_s, u""_s}));
        QCOMPARE(buffer->bodyFor(u"Data"_s),
                 (QList<QStringList>{{u""_s, u""_s, u""_s}, {u""_s, u""_s, u"y"_s}}));
        // D2 holds nothing but widens the sheet; row 2 records no value, so it adds no row.
        QCOMPARE(buffer->headersFor(u"Summary"_s), (QStringList{u"7"_s, u"TRUE"_s, u""_s, u""_s}));
        QCOMPARE(buffer->bodyFor(u"Summary"_s), QList<QStringList>{});
        QCOMPARE(buffer->exportSheetAsCsv(u"Data"_s), QByteArray("x,,\r\n,,\r\n,,y\r\n"));
        QCOMPARE(buffer->exportSheetAsCsv(u"None"_s), QByteArray());
        QCOMPARE(buffer->serialize(), bytes);
        QVERIFY(!buffer->isDirty());
        QSignalSpy spy(buffer.get(), &Artifact::changed);
        buffer->setActiveSheetName(u"Data"_s);
        buffer->setActiveSheetName(u"Summary"_s);
        QCOMPARE(spy.count(), 1);
    }

    void xlsxCellValues_data()
    {
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("shared index out of range")
            << bufferCell("A1", "1", "s") + bufferCell("B1", "0", "s")
            << QStringList{u""_s, u"first"_s};
        QTest::newRow("boolean other than 1")
            << bufferCell("A1", "0", "b") + bufferCell("B1", "true", "b")
            << QStringList{u"FALSE"_s, u"FALSE"_s};
        QTest::newRow("inline rich text")
            << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><r><t>Hel</t></r><r><t>lo</t></r>"
                          "</is></c>")
            << QStringList{u"Hello"_s};
        QTest::newRow("lower-case reference")
            << bufferCell("b1", "v") << QStringList{u""_s, u"v"_s};
        QTest::newRow("reference without a letter skipped")
            << bufferCell("1", "v") + bufferCell("A1", "w") << QStringList{u"w"_s};
    }
    void xlsxCellValues()
    {
        QFETCH(QByteArray, cells);
        QFETCH(QStringList, row);
        auto buffer = XlsxBuffer::fromBytes(
            StoredZip::workbook({{u"S"_s, "<row r=\"1\">" + cells + "</row>"}}, {u"first"_s}));
        QCOMPARE(buffer->headersFor(u"S"_s), row);
    }

    void xlsxRowsWithoutNumbersAndPrefixedNamesAreSkipped()
    {
        auto buffer = XlsxBuffer::fromBytes(StoredZip::workbook(
            {{u"S"_s, "<row>" + bufferCell("A1", "lost") + "</row><row r=\"0\">" +
                          bufferCell("A1", "z") + "</row>"},
             {u"P"_s, "<x:row r=\"1\">" + bufferCell("A1", "q") + "</x:row>"}}));
        QCOMPARE(buffer->sheetNames(), (QStringList{u"S"_s, u"P"_s}));
        QCOMPARE(buffer->headersFor(u"S"_s), QStringList{});
        QCOMPARE(buffer->headersFor(u"P"_s), QStringList{});
    }

    // A single far reference would size a grid of 17 billion texts: refused before any of it is
    // allocated.
    void xlsxOversizedReferenceIsRefused_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::newRow("last cell of the format")
            << QByteArray("<row r=\"1\">" + bufferCell("A1", "a") + "</row><row r=\"1048576\">" +
                          bufferCell("XFD1048576", "b") + "</row>");
        QTest::newRow("beyond the last column")
            << QByteArray("<row r=\"1\">" + bufferCell("ZZZZZZZZZZZZZZ1", "b") + "</row>");
        QTest::newRow("beyond the last row")
            << QByteArray("<row r=\"99999999\">" + bufferCell("A99999999", "b") + "</row>");
    }
    void xlsxOversizedReferenceIsRefused()
    {
        QFETCH(QByteArray, rows);
        const QByteArray bytes = StoredZip::workbook({{u"Big"_s, rows}});
        QString failure;
        try {
            (void)XlsxBuffer::fromBytes(bytes);
        } catch (const XlsxReadError& error) {
            failure = QString::fromUtf8(error.what());
        }
        QCOMPARE(failure, u"The spreadsheet is too large to open here."_s);
    }

    void xlsxBrokenInputsFailCleanly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure");
        QTest::newRow("not a zip") << QByteArray("hello") << "not a ZIP archive";
        QTest::newRow("malformed xml")
            << StoredZip::archive({{u"xl/workbook.xml"_s, "<workbook><sheet"}}) << "well-formed";
        QTest::newRow("invalid utf-8")
            << StoredZip::archive({{u"xl/workbook.xml"_s, "<workbook>\xff</workbook>"}}) << "UTF-8";
    }
    void xlsxBrokenInputsFailCleanly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        QString text;
        try {
            (void)TestAwait::awaitTask(XlsxBuffer::load(bytes));
        } catch (const XlsxReadError& error) {
            text = QString::fromUtf8(error.what());
        }
        QVERIFY2(text.contains(failure), qPrintable(text));
    }

    void xlsxMissingPartsAreNoErrors()
    {
        QCOMPARE(XlsxBuffer::fromBytes(StoredZip::archive({{u"other.txt"_s, "x"}}))->sheetNames(),
                 QStringList{});
        // A relation target from the archive root names the same entry as one relative to xl.
        const QByteArray rooted = StoredZip::archive(
            {{u"xl/workbook.xml"_s, "<workbook><sheets><sheet name=\"R\" r:id=\"a\"/>"
                                    "<sheet name=\"Gone\" r:id=\"b\"/></sheets></workbook>"},
             {u"xl/_rels/workbook.xml.rels"_s,
              "<Relationships><Relationship Id=\"a\" Target=\"/xl/s.xml\"/>"
              "<Relationship Id=\"b\" Target=\"missing.xml\"/></Relationships>"},
             {u"xl/s.xml"_s, "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                             "</sheetData></worksheet>"}});
        auto buffer = XlsxBuffer::fromBytes(rooted);
        QCOMPARE(buffer->sheetNames(), QStringList{u"R"_s});
        QCOMPARE(buffer->headersFor(u"R"_s), QStringList{u"1"_s});
    }
};

KELD_TEST(TestArtifactBuffers);
#include "tst_artifact_buffers.moc"
