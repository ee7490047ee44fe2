#include "services/artifacts/xlsx_workbook_reader.h"

#include "services/artifacts/xlsx_archive.h"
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

std::atomic<const XlsxArchiveFactory*> g_xlsxArchiveFactory{nullptr};

// The archive of the bytes through the ZIP module, loaded on the first workbook.
std::unique_ptr<XlsxArchive> xlsxOpenArchive(const QByteArray& bytes)
{
    const XlsxArchiveFactory* factory = g_xlsxArchiveFactory.load();
    if (!factory) {
        factory = qobject_cast<XlsxArchiveFactory*>(xlsxZipModule().instance());
    }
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

void xlsxCheckCancelled(const std::atomic<bool>* cancelled)
{
    if (cancelled && cancelled->load(std::memory_order_relaxed)) {
        throw XlsxReadCancelled();
    }
}

QList<XlsxSheetRef> xlsxReadSheetRefs(const QString& text, const std::atomic<bool>* cancelled)
{
    QList<XlsxSheetRef> refs;
    QXmlStreamReader xml(text);
    xlsxPrepare(xml);
    while (!xml.atEnd()) {
        xlsxCheckCancelled(cancelled);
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

QStringList xlsxReadSharedStrings(const QString& text, const std::atomic<bool>* cancelled)
{
    QStringList strings;
    QXmlStreamReader xml(text);
    xlsxPrepare(xml);
    while (!xml.atEnd()) {
        xlsxCheckCancelled(cancelled);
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

using XlsxRowValues = std::vector<std::pair<qint64, QString>>;

// One row's values as its cells come, one entry per column: a later cell of a column replaces
// the earlier value through the column's slot, so a row costs one step per cell however its
// cells repeat, and holds at most one entry per column. The slots are kept across rows (one
// per column of the format) and cleared through the row's own entries.
class XlsxRowIndex final {
public:
    void put(qint64 column, QString value)
    {
        if (m_slots.empty()) {
            m_slots.assign(std::size_t(XlsxWorkbookReader::kMaxColumns), -1);
        }
        qint32& slot = m_slots[std::size_t(column)];
        if (slot >= 0) {
            m_values[std::size_t(slot)].second = std::move(value);
            return;
        }
        if (!m_values.empty() && column < m_values.back().first) {
            m_ordered = false;
        }
        slot = qint32(m_values.size());
        m_values.emplace_back(column, std::move(value));
    }

    // The row's values in column order; the index is empty again afterwards.
    [[nodiscard]] XlsxRowValues take()
    {
        for (const auto& entry : m_values) {
            m_slots[std::size_t(entry.first)] = -1;
        }
        if (!m_ordered) {
            std::sort(m_values.begin(), m_values.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        m_ordered = true;
        return std::exchange(m_values, {});
    }

private:
    std::vector<qint32> m_slots;
    XlsxRowValues m_values;
    bool m_ordered = true;
};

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

void XlsxWorkbookReader::useArchiveFactory(const XlsxArchiveFactory* factory)
{
    g_xlsxArchiveFactory.store(factory);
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
                                                     qint64& budget,
                                                     const std::atomic<bool>* cancelled)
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
    std::map<qint64, XlsxRowValues> recorded;
    XlsxRowIndex cells;
    qint64 maxColumn = -1;
    while (!xml.atEnd()) {
        xlsxCheckCancelled(cancelled);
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
                cells.put(column, std::move(value));
            }
        }
        XlsxRowValues values = cells.take();
        if (!values.empty()) {
            recorded[rowIndex] = std::move(values);
        }
        // The grid only grows with later rows: once the rows so far pass the budget, the rest
        // of the part is not read. Checked before anything is allocated, so a single far
        // reference never sizes the grid.
        if (!recorded.empty() && recorded.rbegin()->first + 1 > budget / (maxColumn + 1)) {
            xlsxTooLarge();
        }
    }
    xlsxCheck(xml);
    if (recorded.empty()) {
        return {};
    }
    const qint64 rowCount = recorded.rbegin()->first + 1;
    const qint64 columnCount = maxColumn + 1;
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

QList<XlsxSheet> XlsxWorkbookReader::read(const QByteArray& bytes,
                                          const std::atomic<bool>* cancelled)
{
    xlsxCheckCancelled(cancelled);
    const std::unique_ptr<XlsxArchive> archive = xlsxOpenArchive(bytes);
    const auto part = [&archive, cancelled](const QString& name) -> std::optional<QString> {
        xlsxCheckCancelled(cancelled);
        const std::optional<QByteArray> raw = archive->read(name);
        return raw ? std::optional<QString>(xlsxDecodePart(*raw)) : std::nullopt;
    };
    const std::optional<QString> workbook = part(QStringLiteral("xl/workbook.xml"));
    const QList<XlsxSheetRef> refs =
        workbook ? xlsxReadSheetRefs(*workbook, cancelled) : QList<XlsxSheetRef>{};
    const std::optional<QString> rels = part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    const QHash<QString, QString> relations =
        rels ? xlsxReadRelations(*rels) : QHash<QString, QString>{};
    const std::optional<QString> shared = part(QStringLiteral("xl/sharedStrings.xml"));
    const QStringList sharedStrings =
        shared ? xlsxReadSharedStrings(*shared, cancelled) : QStringList{};

    QList<XlsxSheet> sheets;
    // Each name's place in `sheets`: a workbook may list many sheets.
    QHash<QString, qsizetype> places;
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
        QList<QStringList> rows = parseSheetXml(*sheetText, sharedStrings, budget, cancelled);
        const auto same = places.constFind(ref.name);
        if (same != places.cend()) {
            sheets[*same].rows = std::move(rows);
        } else {
            places.insert(ref.name, sheets.size());
            sheets.append({ref.name, std::move(rows)});
        }
    }
    return sheets;
}
