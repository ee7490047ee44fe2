#pragma once

// Builds small ZIP archives in memory for the spreadsheet tests: entries stored without
// compression, in the order given.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <utility>

namespace StoredZip {

inline quint32 crc32Of(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc = table[(crc ^ static_cast<quint8>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

inline void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Entry name and content, in archive order.
inline QByteArray archive(const QList<std::pair<QString, QByteArray>>& entries)
{
    QByteArray out;
    QByteArray directory;
    for (const auto& [name, data] : entries) {
        const QByteArray fileName = name.toUtf8();
        const quint32 crc = crc32Of(data);
        const quint32 offset = static_cast<quint32>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, 0); // stored
        put16(out, 0);
        put16(out, 0);
        put32(out, crc);
        put32(out, static_cast<quint32>(data.size()));
        put32(out, static_cast<quint32>(data.size()));
        put16(out, static_cast<quint32>(fileName.size()));
        put16(out, 0);
        out += fileName;
        out += data;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, crc);
        put32(directory, static_cast<quint32>(data.size()));
        put32(directory, static_cast<quint32>(data.size()));
        put16(directory, static_cast<quint32>(fileName.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += fileName;
    }
    const quint32 directoryOffset = static_cast<quint32>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<quint32>(entries.size()));
    put16(out, static_cast<quint32>(entries.size()));
    put32(out, static_cast<quint32>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

// A workbook of the named sheets (each a sheet part's sheetData content), with shared strings.
inline QByteArray workbook(const QList<std::pair<QString, QByteArray>>& sheets,
                           const QStringList& sharedStrings = {})
{
    QByteArray book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships\"><sheets>";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships>";
    QList<std::pair<QString, QByteArray>> entries;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        book += "<sheet name=\"" + sheets.at(i).first.toUtf8() + "\" sheetId=\"" + n +
                "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        entries.append({QStringLiteral("xl/worksheets/sheet") + QString::fromLatin1(n) +
                            QStringLiteral(".xml"),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>" +
                            sheets.at(i).second + "</sheetData></worksheet>"});
    }
    book += "</sheets></workbook>";
    rels += "</Relationships>";
    QByteArray shared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst>";
    for (const QString& s : sharedStrings) {
        shared += "<si><t>" + s.toUtf8() + "</t></si>";
    }
    shared += "</sst>";
    entries.prepend({QStringLiteral("xl/sharedStrings.xml"), shared});
    entries.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"), rels});
    entries.prepend({QStringLiteral("xl/workbook.xml"), book});
    return archive(entries);
}

} // namespace StoredZip
