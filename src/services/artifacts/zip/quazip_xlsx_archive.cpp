#include "services/artifacts/zip/quazip_xlsx_archive.h"

#include "services/artifacts/xlsx_workbook_reader.h"

QuazipXlsxArchive::QuazipXlsxArchive(const QByteArray& bytes)
    : m_bytes(bytes)
    , m_device(&m_bytes)
    , m_zip(&m_device)
{
    if (!m_zip.open(QuaZip::mdUnzip)) {
        throw XlsxReadError("The file is not a spreadsheet (not a ZIP archive).");
    }
    for (bool more = m_zip.goToFirstFile(); more; more = m_zip.goToNextFile()) {
        unz64_file_pos position{};
        if (unzGetFilePos64(m_zip.getUnzFile(), &position) == UNZ_OK) {
            m_entries.insert(m_zip.getCurrentFileName(), position);
        }
    }
    // The walk ends with "end of list"; anything else stopped it early.
    if (m_zip.getZipError() != UNZ_OK && m_zip.getZipError() != UNZ_END_OF_LIST_OF_FILE) {
        throw XlsxReadError("The spreadsheet archive is damaged.");
    }
}

std::optional<QByteArray> QuazipXlsxArchive::read(const QString& name)
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.cend()) {
        return std::nullopt;
    }
    unz64_file_pos position = *it;
    unzFile archive = m_zip.getUnzFile();
    if (unzGoToFilePos64(archive, &position) != UNZ_OK || unzOpenCurrentFile(archive) != UNZ_OK) {
        throw XlsxReadError("The spreadsheet archive is damaged.");
    }
    // The sizes in the archive's directory are not trusted: the limits count what inflates.
    QByteArray out;
    char chunk[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(archive, chunk, sizeof chunk)) > 0) {
        m_inflated += got;
        if (out.size() + got > XlsxWorkbookReader::kMaxPartBytes ||
            m_inflated > XlsxWorkbookReader::kMaxInflatedBytes) {
            unzCloseCurrentFile(archive);
            throw XlsxReadError("The spreadsheet is too large to open here.");
        }
        out.append(chunk, got);
    }
    // Closing checks the entry's CRC.
    if (unzCloseCurrentFile(archive) != UNZ_OK || got < 0) {
        throw XlsxReadError("The spreadsheet archive is damaged.");
    }
    return out;
}
