#include "stored_zip_writer.h"
#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/artifacts/xlsx_workbook_reader.h"
#include "state/artifact_panel/xlsx_buffer.h"

#include <QTest>

#include <atomic>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray xrCell(const QByteArray& ref, const QByteArray& value)
{
    return "<c r=\"" + ref + "\"><v>" + value + "</v></c>";
}

QString xrFailure(const QString& sheetXml, qint64 budget,
                  const std::atomic<bool>* cancelled = nullptr)
{
    try {
        (void)XlsxWorkbookReader::parseSheetXml(sheetXml, {}, budget, cancelled);
    } catch (const XlsxReadError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QString xrSheet(const QByteArray& rows)
{
    return QString::fromUtf8("<worksheet><sheetData>" + rows + "</sheetData></worksheet>");
}

} // namespace

// How the workbook reader bounds its work: a row's cells put in column order once, whatever
// their order in the part; the grid budget counted while the part is read; and the caller's
// flag that stops a read no longer wanted.
class TestXlsxReaderLimits final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellsOfARowInAnyOrder_data()
    {
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("in column order")
            << QByteArray(xrCell("A1", "a") + xrCell("B1", "b") + xrCell("C1", "c"))
            << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("backwards")
            << QByteArray(xrCell("C1", "c") + xrCell("B1", "b") + xrCell("A1", "a"))
            << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("a later cell of a column wins, out of order")
            << QByteArray(xrCell("B1", "first") + xrCell("A1", "a") + xrCell("B1", "second") +
                          xrCell("B1", "third"))
            << QStringList{u"a"_s, u"third"_s};
        QTest::newRow("a later cell of a column wins, in order")
            << QByteArray(xrCell("A1", "x") + xrCell("A1", "y")) << QStringList{u"y"_s};
        QTest::newRow("an empty later cell keeps the value")
            << QByteArray(xrCell("A1", "kept") + "<c r=\"A1\"/>" + xrCell("C1", "c"))
            << QStringList{u"kept"_s, QString(), u"c"_s};
    }

    void cellsOfARowInAnyOrder()
    {
        QFETCH(QByteArray, cells);
        QFETCH(QStringList, row);
        qint64 budget = XlsxWorkbookReader::kMaxGridCells;
        const QList<QStringList> grid = XlsxWorkbookReader::parseSheetXml(
            xrSheet("<row r=\"1\">" + cells + "</row>"), {}, budget);
        QCOMPARE(grid, QList<QStringList>{row});
    }

    // The budget stops the read at the first row that passes it: the rest of the part (here
    // not even well-formed) is never read. It used to be counted after the whole part.
    void budgetIsCountedWhileReading()
    {
        QByteArray rows;
        for (int r = 1; r <= 3; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows +=
                "<row r=\"" + n + "\">" + xrCell("A" + n, "a") + xrCell("B" + n, "b") + "</row>";
        }
        const QString broken =
            QString::fromUtf8("<worksheet><sheetData>" + rows + "<row r=\"4\"><c r=\"A4\"><v>");
        QCOMPARE(xrFailure(broken, 5), u"The spreadsheet is too large to open here."_s);
        // Within the budget the same part is read to its (broken) end.
        QCOMPARE(xrFailure(broken, 100), u"A part of the spreadsheet is not well-formed XML."_s);
        // The whole grid is still what counts: a budget of exactly six positions takes it.
        qint64 budget = 6;
        QCOMPARE(XlsxWorkbookReader::parseSheetXml(xrSheet(rows), {}, budget).size(), 3);
        QCOMPARE(budget, qint64(0));
    }

    // A set flag stops the read at once, on any thread, and through the buffer's load.
    void cancelledReadStops()
    {
        const QByteArray book =
            StoredZip::workbook({{u"Data"_s, "<row r=\"1\">" + xrCell("A1", "7") + "</row>"}});
        std::atomic<bool> cancelled{true};
        QString failure;
        try {
            (void)XlsxWorkbookReader::read(book, &cancelled);
        } catch (const XlsxReadCancelled& error) {
            failure = QString::fromUtf8(error.what());
        }
        QCOMPARE(failure, u"The spreadsheet was closed before it was read."_s);
        QCOMPARE(
            xrFailure(xrSheet("<row r=\"1\">" + xrCell("A1", "7") + "</row>"), 100, &cancelled),
            failure);

        auto flag = std::make_shared<std::atomic<bool>>(true);
        bool stopped = false;
        try {
            (void)TestAwait::awaitTask(XlsxBuffer::load(book, flag));
        } catch (const XlsxReadCancelled&) {
            stopped = true;
        }
        QVERIFY(stopped);
        flag->store(false);
        const auto buffer = TestAwait::awaitTask(XlsxBuffer::load(book, flag));
        QCOMPARE(buffer->headersFor(u"Data"_s), QStringList{u"7"_s});
    }

    // Many sheets of one name: the last grid stays in the first one's place.
    void repeatedSheetNamesKeepTheirPlace()
    {
        const QByteArray book =
            StoredZip::workbook({{u"A"_s, "<row r=\"1\">" + xrCell("A1", "one") + "</row>"},
                                 {u"B"_s, "<row r=\"1\">" + xrCell("A1", "two") + "</row>"},
                                 {u"A"_s, "<row r=\"1\">" + xrCell("A1", "three") + "</row>"}});
        const QList<XlsxSheet> sheets = XlsxWorkbookReader::read(book);
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets.at(0).name, u"A"_s);
        QCOMPARE(sheets.at(0).rows, QList<QStringList>{{u"three"_s}});
        QCOMPARE(sheets.at(1).rows, QList<QStringList>{{u"two"_s}});
    }
};

KELD_TEST(TestXlsxReaderLimits);
#include "tst_xlsx_reader_limits.moc"
