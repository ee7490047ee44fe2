#include "services/artifact_panel/xlsx_workbook_reader.h"

#include "services/artifact_panel/xlsx_archive.h"
#include "utils/plugin_module.h"

#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

PluginModule& xlsxZipModule()
{
    static PluginModule module(
        QStringLiteral("keld_zip"), QStringLiteral("ZIP module"),
        [](QObject* plugin) { return qobject_cast<XlsxArchiveFactory*>(plugin) != nullptr; });
    return module;
}

// The archive of the bytes through the ZIP module, loaded on the first workbook.
std::unique_ptr<XlsxArchive> xlsxOpenArchive(const QByteArray& bytes)
{
    const auto* factory = qobject_cast<XlsxArchiveFactory*>(xlsxZipModule().instance());
    if (!factory) {
        throw XlsxReadError("Spreadsheets cannot be opened here: the program's ZIP module is "
                            "missing or cannot be loaded.");
    }
    return factory->openArchive(bytes);
}

QString xlsxDecodePart(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        throw XlsxReadError("A part of the spreadsheet is not valid UTF-8.");
    }
    return text;
}

void xlsxCheck(const QXmlStreamReader& xml)
{
    if (xml.hasError()) {
        throw XlsxReadError("A part of the spreadsheet is not well-formed XML.");
    }
}

QXmlStreamReader& xlsxPrepare(QXmlStreamReader& xml)
{
    // Names are matched as written ("r:id"), so prefixes are not resolved.
    xml.setNamespaceProcessing(false);
    return xml;
}

struct XlsxSheetRef {
    QString name;
    QString relationId;
};

QList<XlsxSheetRef> xlsxReadSheetRefs(const QString& text)
{
    QList<XlsxSheetRef> refs;
    QXmlStreamReader xml(text);
    xlsxPrepare(xml);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.qualifiedName() == QLatin1String("sheet")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString name = attributes.value(QLatin1String("name")).toString();
            QString id;
            if (attributes.hasAttribute(QLatin1String("r:id"))) {
                id = attributes.value(QLatin1String("r:id")).toString();
            } else {
                id = attributes.value(QLatin1String("id")).toString();
            }
            if (!name.isEmpty() && !id.isEmpty()) {
                refs.append({name, id});
            }
        }
    }
    xlsxCheck(xml);
    return refs;
}

QHash<QString, QString> xlsxReadRelations(const QString& text)
{
    QHash<QString, QString> relations;
    QXmlStreamReader xml(text);
    xlsxPrepare(xml);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.qualifiedName() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.hasAttribute(QLatin1String("Id")) &&
                attributes.hasAttribute(QLatin1String("Target"))) {
                relations.insert(attributes.value(QLatin1String("Id")).toString(),
                                 attributes.value(QLatin1String("Target")).toString());
            }
        }
    }
    xlsxCheck(xml);
    return relations;
}

// The concatenated texts of every "t" element inside the current element, at any depth; reads
// up to the current element's end.
QString xlsxTextsOfT(QXmlStreamReader& xml)
{
    QString out;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.qualifiedName() == QLatin1String("t")) {
                out += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return out;
}

QStringList xlsxReadSharedStrings(const QString& text)
{
    QStringList strings;
    QXmlStreamReader xml(text);
    xlsxPrepare(xml);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.qualifiedName() == QLatin1String("si")) {
            strings.append(xlsxTextsOfT(xml));
        }
    }
    xlsxCheck(xml);
    return strings;
}

// Reads one cell element to its end: its value by its type, "" when it has none.
QString xlsxReadCellValue(QXmlStreamReader& xml, const QString& type,
                          const QStringList& sharedStrings)
{
    const bool inlineString = type == QLatin1String("inlineStr");
    std::optional<QString> value;
    bool sawV = false;
    bool sawIs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            break;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const QStringView name = xml.qualifiedName();
        if (inlineString && name == QLatin1String("is") && !sawIs) {
            sawIs = true;
            value = xlsxTextsOfT(xml);
        } else if (!inlineString && name == QLatin1String("v") && !sawV) {
            sawV = true;
            value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (!value) {
        return {};
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qsizetype index = value->toLongLong(&ok);
        return ok && index >= 0 && index < sharedStrings.size() ? sharedStrings.at(index)
                                                                : QString();
    }
    if (type == QLatin1String("b")) {
        return *value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    return *value;
}

[[noreturn]] void xlsxTooLarge()
{
    throw XlsxReadError("The spreadsheet is too large to open here.");
}

} // namespace

qint64 XlsxWorkbookReader::columnRefToIndex(QStringView reference)
{
    qint64 value = 0;
    bool any = false;
    for (const QChar c : reference) {
        int letter = 0;
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            letter = c.unicode() - 'A' + 1;
        } else if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            letter = c.unicode() - 'a' + 1;
        } else {
            break;
        }
        any = true;
        value = value * 26 + letter;
        if (value > kMaxColumns) {
            // Beyond the last column; stop before the number can grow without bound.
            return kMaxColumns;
        }
    }
    return any ? value - 1 : -1;
}

QString XlsxWorkbookReader::resolveRelative(const QString& target)
{
    if (target.startsWith(QLatin1Char('/'))) {
        return target.mid(1);
    }
    return QStringLiteral("xl/") + target;
}

QList<QStringList> XlsxWorkbookReader::parseSheetXml(const QString& text,
                                                     const QStringList& sharedStrings,
                                                     qint64& budget)
{
    QXmlStreamReader xml(text);
    xlsxPrepare(xml);
    bool found = false;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.qualifiedName() == QLatin1String("sheetData")) {
            found = true;
            break;
        }
    }
    xlsxCheck(xml);
    if (!found) {
        return {};
    }
    // Recorded rows by row index; a later row of the same index replaces the earlier one.
    std::map<qint64, std::vector<std::pair<qint64, QString>>> recorded;
    qint64 maxColumn = -1;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            break; // the end of sheetData
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.qualifiedName() != QLatin1String("row")) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes rowAttributes = xml.attributes();
        bool ok = false;
        const qint64 number = rowAttributes.hasAttribute(QLatin1String("r"))
                                  ? rowAttributes.value(QLatin1String("r")).toLongLong(&ok)
                                  : 0;
        const qint64 rowIndex = (ok ? number : 0) - 1;
        if (rowIndex < 0) {
            xml.skipCurrentElement();
            continue;
        }
        if (rowIndex >= kMaxRows) {
            xlsxTooLarge();
        }
        std::vector<std::pair<qint64, QString>> values;
        while (!xml.atEnd()) {
            const auto cellToken = xml.readNext();
            if (cellToken == QXmlStreamReader::EndElement) {
                break; // the end of the row
            }
            if (cellToken != QXmlStreamReader::StartElement) {
                continue;
            }
            if (xml.qualifiedName() != QLatin1String("c")) {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes cellAttributes = xml.attributes();
            if (!cellAttributes.hasAttribute(QLatin1String("r"))) {
                xml.skipCurrentElement();
                continue;
            }
            const qint64 column = columnRefToIndex(cellAttributes.value(QLatin1String("r")));
            if (column < 0) {
                xml.skipCurrentElement();
                continue;
            }
            if (column >= kMaxColumns) {
                xlsxTooLarge();
            }
            maxColumn = std::max(maxColumn, column);
            QString value = xlsxReadCellValue(
                xml, cellAttributes.value(QLatin1String("t")).toString(), sharedStrings);
            if (!value.isEmpty()) {
                const auto same =
                    std::find_if(values.begin(), values.end(),
                                 [column](const auto& v) { return v.first == column; });
                if (same != values.end()) {
                    same->second = std::move(value);
                } else {
                    values.emplace_back(column, std::move(value));
                }
            }
        }
        if (!values.empty()) {
            recorded[rowIndex] = std::move(values);
        }
    }
    xlsxCheck(xml);
    if (recorded.empty()) {
        return {};
    }
    const qint64 rowCount = recorded.rbegin()->first + 1;
    const qint64 columnCount = maxColumn + 1;
    // Checked before anything is allocated: a single far reference must not size the grid.
    if (rowCount > budget / columnCount) {
        xlsxTooLarge();
    }
    budget -= rowCount * columnCount;
    QList<QStringList> grid;
    grid.reserve(rowCount);
    QStringList empty;
    empty.resize(columnCount);
    auto next = recorded.begin();
    for (qint64 r = 0; r < rowCount; ++r) {
        QStringList row = empty;
        if (next != recorded.end() && next->first == r) {
            for (auto& [column, value] : next->second) {
                row[column] = std::move(value);
            }
            ++next;
        }
        grid.append(std::move(row));
    }
    return grid;
}

QList<XlsxSheet> XlsxWorkbookReader::read(const QByteArray& bytes)
{
    const std::unique_ptr<XlsxArchive> archive = xlsxOpenArchive(bytes);
    const auto part = [&archive](const QString& name) -> std::optional<QString> {
        const std::optional<QByteArray> raw = archive->read(name);
        return raw ? std::optional<QString>(xlsxDecodePart(*raw)) : std::nullopt;
    };
    const std::optional<QString> workbook = part(QStringLiteral("xl/workbook.xml"));
    const QList<XlsxSheetRef> refs =
        workbook ? xlsxReadSheetRefs(*workbook) : QList<XlsxSheetRef>{};
    const std::optional<QString> rels = part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    const QHash<QString, QString> relations =
        rels ? xlsxReadRelations(*rels) : QHash<QString, QString>{};
    const std::optional<QString> shared = part(QStringLiteral("xl/sharedStrings.xml"));
    const QStringList sharedStrings = shared ? xlsxReadSharedStrings(*shared) : QStringList{};

    QList<XlsxSheet> sheets;
    qint64 budget = kMaxGridCells;
    for (const XlsxSheetRef& ref : refs) {
        const auto relation = relations.constFind(ref.relationId);
        if (relation == relations.cend()) {
            continue;
        }
        const std::optional<QString> sheetText = part(resolveRelative(*relation));
        if (!sheetText) {
            continue;
        }
        QList<QStringList> rows = parseSheetXml(*sheetText, sharedStrings, budget);
        const auto same = std::find_if(sheets.begin(), sheets.end(),
                                       [&ref](const XlsxSheet& s) { return s.name == ref.name; });
        if (same != sheets.end()) {
            same->rows = std::move(rows);
        } else {
            sheets.append({ref.name, std::move(rows)});
        }
    }
    return sheets;
}
