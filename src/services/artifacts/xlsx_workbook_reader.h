#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <stdexcept>

// One sheet of a workbook as a full grid of texts: every row has the same length; missing and
// empty cells are "". A sheet without any non-empty cell has no rows.
struct XlsxSheet {
    QString name;
    QList<QStringList> rows;
};

class XlsxArchiveFactory;

// A workbook the reader refused: not a ZIP archive, a part that is not well-formed XML or not
// UTF-8, or one beyond the sizes the reader accepts.
class XlsxReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The read stopped because its caller cancelled it (the panel closed or opened another
// document meanwhile).
class XlsxReadCancelled final : public XlsxReadError {
public:
    XlsxReadCancelled()
        : XlsxReadError("The spreadsheet was closed before it was read.")
    {
    }
};

// A small reader of the Office Open XML spreadsheet package: the sheet list, the workbook's
// relations, the shared strings and each sheet's cell values, nothing else (no styles, number
// formats, formulas or merged cells). Element and attribute names are matched exactly as
// written, without namespace resolution. The archive is read by the ZIP module, loaded on the
// first read() (see PluginModule); when it cannot be loaded, every read() throws XlsxReadError
// saying so. Pure and re-entrant: it may run on a worker thread. Linear in the size of the
// parts: a row's cells are kept one per column through an index (however often a column
// repeats), and a grid that would pass the budget is refused as soon as the rows read so far
// show it, not after the whole part.
class XlsxWorkbookReader final {
public:
    // At most this many grid positions over all sheets: a sheet's grid is refused before it is
    // allocated when it would pass the budget.
    static constexpr qint64 kMaxGridCells = 4'000'000;
    // Inflated bytes over every part read, and for any one part.
    static constexpr qint64 kMaxInflatedBytes = 256LL * 1024 * 1024;
    static constexpr qint64 kMaxPartBytes = 96LL * 1024 * 1024;
    // The largest row and column the package format allows (1,048,576 rows, column XFD).
    static constexpr qint64 kMaxRows = 1'048'576;
    static constexpr qint64 kMaxColumns = 16'384;

    // The sheets in workbook order. Throws XlsxReadError, and XlsxReadCancelled soon after
    // `cancelled` (read from any thread) becomes true.
    [[nodiscard]] static QList<XlsxSheet> read(const QByteArray& bytes,
                                               const std::atomic<bool>* cancelled = nullptr);

    // The column of a reference's leading letters (A 0, Z 25, AA 26, b7 1); -1 without a
    // letter; kMaxColumns or more for a column beyond XFD.
    [[nodiscard]] static qint64 columnRefToIndex(QStringView reference);
    // A relation target as an entry name: a leading "/" dropped, else "xl/" put in front.
    [[nodiscard]] static QString resolveRelative(const QString& target);
    // The rows of one sheet part (already decoded). Throws XlsxReadError; `budget` is the grid
    // positions still allowed and is reduced by the sheet's grid.
    [[nodiscard]] static QList<QStringList>
    parseSheetXml(const QString& xml, const QStringList& sharedStrings, qint64& budget,
                  const std::atomic<bool>* cancelled = nullptr);

    // For a build that compiles the ZIP module's archive in instead of loading the module (the
    // fuzz targets); no product code calls it. Every later read goes to `factory`, which must
    // outlive them; null goes back to the module.
    static void useArchiveFactory(const XlsxArchiveFactory* factory);

    XlsxWorkbookReader() = delete;
};
