#pragma once

#include "services/artifacts/xlsx_archive.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QString>

#include <quazip.h>
#include <unzip.h>

// A workbook's archive read through QuaZip from a copy of its bytes in memory. The entries'
// positions are listed once, when it is made; each read inflates one entry.
class QuazipXlsxArchive final : public XlsxArchive {
public:
    // Throws XlsxReadError when the bytes are not a ZIP archive or its directory is damaged.
    explicit QuazipXlsxArchive(const QByteArray& bytes);
    QuazipXlsxArchive(const QuazipXlsxArchive&) = delete;
    QuazipXlsxArchive& operator=(const QuazipXlsxArchive&) = delete;

    [[nodiscard]] std::optional<QByteArray> read(const QString& name) override;

private:
    // Declared in this order: the archive reads the device, which reads the bytes.
    QByteArray m_bytes;
    QBuffer m_device;
    QuaZip m_zip;
    QHash<QString, unz64_file_pos> m_entries;
    qint64 m_inflated = 0;
};
