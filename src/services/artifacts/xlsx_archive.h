#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The ZIP archive of a workbook: its entries by name (a later entry of the same name wins),
// inflated on demand within the reader's limits (XlsxWorkbookReader::kMaxPartBytes for any one
// entry, kMaxInflatedBytes over every entry read). The sizes in the archive's directory are not
// trusted: the limits count what inflates. One thread at a time.
class XlsxArchive {
public:
    virtual ~XlsxArchive() = default;

    // The entry's bytes, or none when there is no such entry. Throws XlsxReadError when the
    // entry is damaged (its CRC among the checks) or passes a limit.
    [[nodiscard]] virtual std::optional<QByteArray> read(const QString& name) = 0;

protected:
    XlsxArchive() = default;
    XlsxArchive(const XlsxArchive&) = default;
    XlsxArchive& operator=(const XlsxArchive&) = default;
};

// What the ZIP module makes for XlsxWorkbookReader. The module (libkeld_zip) holds every use of
// QuaZip (and of the Qt 5 compatibility and bzip2 libraries under it), so the program maps them
// only once a spreadsheet is first opened. Stateless: any thread may call it at any time.
class XlsxArchiveFactory {
public:
    virtual ~XlsxArchiveFactory() = default;

    // The archive of `bytes`, which it keeps a copy of. Throws XlsxReadError when they are not a
    // ZIP archive or its directory is damaged.
    [[nodiscard]] virtual std::unique_ptr<XlsxArchive>
    openArchive(const QByteArray& bytes) const = 0;

protected:
    XlsxArchiveFactory() = default;
    XlsxArchiveFactory(const XlsxArchiveFactory&) = default;
    XlsxArchiveFactory& operator=(const XlsxArchiveFactory&) = default;
};

#define KELD_XLSX_ARCHIVE_FACTORY_IID "app.keld.XlsxArchiveFactory/1.0"
Q_DECLARE_INTERFACE(XlsxArchiveFactory, KELD_XLSX_ARCHIVE_FACTORY_IID)
