// Any bytes as a workbook: either as the archive itself, or as the XML parts of a well-formed
// archive (workbook, relations, shared strings, then sheets, split at 0xFF bytes), so that the
// parsers behind the archive get most of the inputs. The reader either refuses the workbook with
// its error or gives sheets of distinct names whose rows all have one length, never a sheet of
// only empty cells, and no more grid positions than its budget. A read that is cancelled before
// it starts is refused as cancelled.

#include "../tests/services/stored_zip_writer.h"
#include "fuzz_support.h"

#include "services/artifacts/xlsx_workbook_reader.h"
#include "services/artifacts/zip/quazip_xlsx_archive.h"

#include <QCoreApplication>
#include <QSet>

#include <atomic>

namespace {

// The ZIP module's archive, compiled into this target instead of loaded as the module.
class FuzzArchiveFactory final : public XlsxArchiveFactory {
public:
    [[nodiscard]] std::unique_ptr<XlsxArchive> openArchive(const QByteArray& bytes) const override
    {
        return std::make_unique<QuazipXlsxArchive>(bytes);
    }
};

QByteArray workbookOf(QByteArrayView body)
{
    static const QStringList names{QStringLiteral("xl/workbook.xml"),
                                   QStringLiteral("xl/_rels/workbook.xml.rels"),
                                   QStringLiteral("xl/sharedStrings.xml")};
    QList<std::pair<QString, QByteArray>> entries;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= body.size(); ++i) {
        if (i < body.size() && body[i] != char(0xFF)) {
            continue;
        }
        const QString name = entries.size() < names.size()
                                 ? names.at(entries.size())
                                 : QStringLiteral("xl/worksheets/sheet%1.xml")
                                       .arg(entries.size() - names.size() + 1);
        entries.append({name, body.sliced(start, i - start).toByteArray()});
        start = i + 1;
    }
    return StoredZip::archive(entries);
}

void checkSheets(const QList<XlsxSheet>& sheets)
{
    QSet<QString> names;
    qint64 positions = 0;
    for (const XlsxSheet& sheet : sheets) {
        if (names.contains(sheet.name)) {
            FuzzSupport::fail("two sheets of one name");
        }
        names.insert(sheet.name);
        bool anyValue = false;
        for (const QStringList& row : sheet.rows) {
            if (row.size() != sheet.rows.first().size()) {
                FuzzSupport::fail("rows of one sheet with different lengths");
            }
            for (const QString& cell : row) {
                anyValue = anyValue || !cell.isEmpty();
            }
            positions += row.size();
        }
        if (!sheet.rows.isEmpty() && (!anyValue || sheet.rows.first().isEmpty())) {
            FuzzSupport::fail("a sheet of rows without any value");
        }
    }
    if (positions > XlsxWorkbookReader::kMaxGridCells) {
        FuzzSupport::fail("more grid positions than the budget");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The reader's decoders need no event loop, but Qt's file and text code expects an
    // application object.
    static QCoreApplication app(*argc, *argv);
    static FuzzArchiveFactory factory;
    XlsxWorkbookReader::useArchiveFactory(&factory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const QByteArrayView body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray bytes = (data[0] & 1) ? body.toByteArray() : workbookOf(body);
    try {
        checkSheets(XlsxWorkbookReader::read(bytes));
    } catch (const XlsxReadCancelled&) {
        FuzzSupport::fail("a read nobody cancelled was cancelled");
    } catch (const XlsxReadError&) {
    }
    const std::atomic<bool> cancelled{true};
    try {
        (void)XlsxWorkbookReader::read(bytes, &cancelled);
        FuzzSupport::fail("a cancelled read gave sheets");
    } catch (const XlsxReadCancelled&) {
    } catch (const XlsxReadError&) {
        FuzzSupport::fail("a cancelled read failed otherwise");
    }
    return 0;
}
