// The artifact panel's document buffers on large documents: a 100,000-row CSV read into its
// buffer and written back, and a 200,000-cell workbook (20,000 rows of 10 cells, deflated as a
// spreadsheet program writes it) read into its buffer, written back and exported as CSV. Each
// figure has a floor measured in the same run: the least work any reader or writer of the same
// bytes does (decoding and splitting the text; inflating the parts and walking their XML;
// joining the cells; copying the bytes).
//
// A second workbook holds rows of the worst shape a spreadsheet can send: every column the
// format allows (16,384, written last column first, so that no shortcut for cells in column
// order applies), then the first column written again and again (a later cell of a column
// replaces the earlier one). Its floor is the same walk over its own bytes: the reader's work
// per row must stay linear in the row's cells.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_artifact_buffers && build-bench/bench/bench_artifact_buffers

#include "state/artifact_panel/csv_buffer.h"
#include "state/artifact_panel/xlsx_buffer.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include "bench_result_reporter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCsvRows = 100'000;
constexpr int kSheetRows = 20'000;
constexpr int kSheetColumns = 10;

const QByteArray& csvBytes()
{
    static const QByteArray bytes = [] {
        QByteArray out = "id,name,city,amount,note\r\n";
        for (int i = 0; i < kCsvRows; ++i) {
            out += QByteArray::number(i) + ",Customer " + QByteArray::number(i % 997) +
                   ",\"Springfield, IL\"," + QByteArray::number(i * 3.25, 'f', 2) +
                   (i % 10 == 0 ? ",\"said \"\"yes\"\"\"" : ",plain") + "\r\n";
        }
        return out;
    }();
    return bytes;
}

QString columnName(int column)
{
    return QString(QChar(u'A' + column));
}

const QList<std::pair<QString, QByteArray>>& workbookParts()
{
    static const QList<std::pair<QString, QByteArray>> parts = [] {
        QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>";
        for (int r = 1; r <= kSheetRows; ++r) {
            const QByteArray row = QByteArray::number(r);
            sheet += "<row r=\"" + row + "\">";
            for (int c = 0; c < kSheetColumns; ++c) {
                const QByteArray ref = columnName(c).toLatin1() + row;
                if (c % 2 == 0) {
                    sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" +
                             QByteArray::number((r + c) % 500) + "</v></c>";
                } else {
                    sheet += "<c r=\"" + ref + "\"><v>" + QByteArray::number(r * c * 1.5, 'f', 1) +
                             "</v></c>";
                }
            }
            sheet += "</row>";
        }
        sheet += "</sheetData></worksheet>";
        QByteArray shared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst>";
        for (int i = 0; i < 500; ++i) {
            shared += "<si><t>Label " + QByteArray::number(i) + "</t></si>";
        }
        shared += "</sst>";
        return QList<std::pair<QString, QByteArray>>{
            {QStringLiteral("xl/workbook.xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns:r=\"urn:r\"><sheets>"
             "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships><Relationship Id=\"rId1\" "
             "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
            {QStringLiteral("xl/sharedStrings.xml"), shared},
            {QStringLiteral("xl/worksheets/sheet1.xml"), sheet},
        };
    }();
    return parts;
}

QByteArray zipOf(const QList<std::pair<QString, QByteArray>>& parts)
{
    QByteArray out;
    QBuffer device(&out);
    QuaZip zip(&device);
    zip.open(QuaZip::mdCreate);
    for (const auto& [name, data] : parts) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
        file.write(data);
        file.close();
    }
    zip.close();
    return out;
}

const QByteArray& workbookBytes()
{
    static const QByteArray bytes = zipOf(workbookParts());
    return bytes;
}

constexpr int kWideRows = 8;
constexpr int kWideColumns = 16'384;
constexpr int kWideRepeats = 3 * kWideColumns;

// Column letters of a zero-based index (0 A, 26 AA, 16383 XFD).
QByteArray columnLetters(int column)
{
    QByteArray letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26) {
        letters.prepend(char('A' + (n - 1) % 26));
    }
    return letters;
}

const QByteArray& wideWorkbookBytes()
{
    static const QByteArray bytes = [] {
        QList<std::pair<QString, QByteArray>> parts = workbookParts();
        QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>";
        for (int r = 1; r <= kWideRows; ++r) {
            const QByteArray row = QByteArray::number(r);
            sheet += "<row r=\"" + row + "\">";
            for (int c = kWideColumns - 1; c >= 0; --c) {
                const QByteArray ref = columnLetters(c) + row;
                if (c % 2 == 0) {
                    sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" +
                             QByteArray::number((r + c) % 500) + "</v></c>";
                } else {
                    sheet += "<c r=\"" + ref + "\"><v>" + QByteArray::number(c) + "</v></c>";
                }
            }
            for (int again = 0; again < kWideRepeats; ++again) {
                sheet += "<c r=\"A" + row + "\"><v>" + QByteArray::number(again) + "</v></c>";
            }
            sheet += "</row>";
        }
        sheet += "</sheetData></worksheet>";
        parts.last().second = sheet;
        return zipOf(parts);
    }();
    return bytes;
}

// Floor: inflate every part and walk its XML tokens, keeping nothing.
qint64 walkWorkbookTokens(QByteArray bytes)
{
    QBuffer device(&bytes);
    QuaZip zip(&device);
    zip.open(QuaZip::mdUnzip);
    qint64 tokens = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(file.readAll());
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
        file.close();
    }
    return tokens;
}

void BM_CsvRead(benchmark::State& state)
{
    const QByteArray& bytes = csvBytes();
    for (auto _ : state) {
        auto buffer = CsvBuffer::fromBytes(bytes);
        benchmark::DoNotOptimize(buffer->rows().size());
    }
}

// Floor: decode the bytes and split them into lines and fields, keeping every field.
void BM_CsvReadFloor(benchmark::State& state)
{
    const QByteArray& bytes = csvBytes();
    for (auto _ : state) {
        const QString text = QString::fromUtf8(bytes);
        QList<QStringList> rows;
        for (const QStringView line : QStringView(text).split(u'\n')) {
            QStringList fields;
            for (const QStringView field : line.split(u',')) {
                fields.append(field.toString());
            }
            rows.append(std::move(fields));
        }
        benchmark::DoNotOptimize(rows.size());
    }
}

void BM_CsvSerialize(benchmark::State& state)
{
    const auto buffer = CsvBuffer::fromBytes(csvBytes());
    for (auto _ : state) {
        benchmark::DoNotOptimize(buffer->serialize().size());
    }
}

// Floor: join the same cells with "," and "\r\n" (no quoting check) and encode as UTF-8.
void BM_CsvSerializeFloor(benchmark::State& state)
{
    const auto buffer = CsvBuffer::fromBytes(csvBytes());
    for (auto _ : state) {
        QString out = buffer->headers().join(u',');
        for (const CsvRow& row : buffer->rows()) {
            out += QLatin1String("\r\n");
            out += row.cells.join(u',');
        }
        benchmark::DoNotOptimize(out.toUtf8().size());
    }
}

void BM_XlsxRead(benchmark::State& state)
{
    const QByteArray& bytes = workbookBytes();
    for (auto _ : state) {
        auto buffer = XlsxBuffer::fromBytes(bytes);
        benchmark::DoNotOptimize(buffer->bodyFor(QStringLiteral("Data")).size());
    }
}

void BM_XlsxReadFloor(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkWorkbookTokens(workbookBytes()));
    }
}

void BM_XlsxWideRowsRead(benchmark::State& state)
{
    const QByteArray& bytes = wideWorkbookBytes();
    for (auto _ : state) {
        auto buffer = XlsxBuffer::fromBytes(bytes);
        benchmark::DoNotOptimize(buffer->bodyFor(QStringLiteral("Data")).size());
    }
}

void BM_XlsxWideRowsReadFloor(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkWorkbookTokens(wideWorkbookBytes()));
    }
}

void BM_XlsxSerialize(benchmark::State& state)
{
    const auto buffer = XlsxBuffer::fromBytes(workbookBytes());
    for (auto _ : state) {
        QByteArray out = buffer->serialize();
        out.detach();
        benchmark::DoNotOptimize(out.size());
    }
}

// Floor: one deep copy of the workbook's bytes.
void BM_XlsxSerializeFloor(benchmark::State& state)
{
    const QByteArray& bytes = workbookBytes();
    for (auto _ : state) {
        QByteArray out(bytes.constData(), bytes.size());
        benchmark::DoNotOptimize(out.size());
    }
}

void BM_XlsxExportCsv(benchmark::State& state)
{
    const auto buffer = XlsxBuffer::fromBytes(workbookBytes());
    for (auto _ : state) {
        benchmark::DoNotOptimize(buffer->exportSheetAsCsv(QStringLiteral("Data")).size());
    }
}

// Floor: join the same grid with "," and "\r\n" and encode as UTF-8.
void BM_XlsxExportCsvFloor(benchmark::State& state)
{
    const auto buffer = XlsxBuffer::fromBytes(workbookBytes());
    const QList<QStringList> grid = [&] {
        QList<QStringList> rows{buffer->headersFor(QStringLiteral("Data"))};
        rows += buffer->bodyFor(QStringLiteral("Data"));
        return rows;
    }();
    for (auto _ : state) {
        QString out;
        for (const QStringList& row : grid) {
            out += row.join(u',');
            out += QLatin1String("\r\n");
        }
        benchmark::DoNotOptimize(out.toUtf8().size());
    }
}

#define KELD_BUFFER_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(1.0)
KELD_BUFFER_BENCH(BM_CsvRead);
KELD_BUFFER_BENCH(BM_CsvReadFloor);
KELD_BUFFER_BENCH(BM_CsvSerialize);
KELD_BUFFER_BENCH(BM_CsvSerializeFloor);
KELD_BUFFER_BENCH(BM_XlsxRead);
KELD_BUFFER_BENCH(BM_XlsxReadFloor);
KELD_BUFFER_BENCH(BM_XlsxWideRowsRead);
KELD_BUFFER_BENCH(BM_XlsxWideRowsReadFloor);
KELD_BUFFER_BENCH(BM_XlsxSerialize);
KELD_BUFFER_BENCH(BM_XlsxSerializeFloor);
KELD_BUFFER_BENCH(BM_XlsxExportCsv);
KELD_BUFFER_BENCH(BM_XlsxExportCsvFloor);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional<double>(run.GetAdjustedRealTime());
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
