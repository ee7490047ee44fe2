#include "state/artifact_panel/csv_buffer.h"

#include <QSet>

#include <algorithm>

CsvBuffer::CsvBuffer(QObject* parent)
    : EditableArtifact(parent)
{
    m_headers = QStringList{QStringLiteral("column_1")};
}

std::shared_ptr<CsvBuffer> CsvBuffer::fromBytes(const QByteArray& bytes)
{
    auto buffer = std::make_shared<CsvBuffer>();
    buffer->setOriginalBytes(bytes);
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QList<QStringList> parsed = parse(text);
    if (!parsed.isEmpty()) {
        buffer->m_headers = parsed.first();
    }
    const qsizetype width = buffer->m_headers.size();
    buffer->m_rows.reserve(parsed.size() > 0 ? parsed.size() - 1 : 0);
    for (qsizetype i = 1; i < parsed.size(); ++i) {
        QStringList cells = parsed.at(i);
        if (cells.size() > width) {
            cells.resize(width);
        }
        while (cells.size() < width) {
            cells.append(QString());
        }
        buffer->m_rows.append(CsvRow{buffer->m_nextRowId++, std::move(cells)});
    }
    buffer->reindex();
    return buffer;
}

QList<QStringList> CsvBuffer::parse(const QString& text)
{
    QList<QStringList> rows;
    if (text.isEmpty()) {
        return rows;
    }
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const qsizetype n = text.size();
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && data[i + 1] == QLatin1Char('"')) {
                    field.append(QLatin1Char('"'));
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\n')) {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('"') && !fieldStarted && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else {
            // A quote inside an unquoted field is kept as text.
            field.append(c);
            fieldStarted = true;
        }
    }
    // A final line end adds no row; anything after the last one is the last row.
    if (fieldStarted || !field.isEmpty() || !row.isEmpty() || quoted) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

QString CsvBuffer::escapeField(const QString& field)
{
    const bool needsQuotes = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                             field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
    if (!needsQuotes) {
        return field;
    }
    QString escaped = field;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void CsvBuffer::reindex()
{
    m_indexById.clear();
    m_indexById.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        m_indexById.insert(m_rows.at(i).id, i);
    }
}

int CsvBuffer::indexOfRowId(int rowId) const
{
    return m_indexById.value(rowId, -1);
}

CsvRow CsvBuffer::insertRow(int position, const QStringList& values)
{
    QStringList cells;
    cells.reserve(m_headers.size());
    for (qsizetype i = 0; i < m_headers.size(); ++i) {
        cells.append(i < values.size() ? values.at(i) : QString());
    }
    CsvRow row{m_nextRowId++, std::move(cells)};
    const int at = std::clamp(position, 0, static_cast<int>(m_rows.size()));
    m_rows.insert(at, row);
    reindex();
    markDirty();
    return row;
}

std::optional<CsvRow> CsvBuffer::duplicateRow(int rowId)
{
    const int index = indexOfRowId(rowId);
    if (index < 0) {
        return std::nullopt;
    }
    CsvRow copy{m_nextRowId++, m_rows.at(index).cells};
    m_rows.insert(index + 1, copy);
    reindex();
    markDirty();
    return copy;
}

void CsvBuffer::deleteRowById(int rowId)
{
    const int index = indexOfRowId(rowId);
    if (index < 0) {
        return;
    }
    m_rows.removeAt(index);
    reindex();
    markDirty();
}

void CsvBuffer::reorderRowsByIds(const QList<int>& rowIds)
{
    if (rowIds.size() != m_rows.size()) {
        return;
    }
    // Every row exactly once: an id named twice leaves another row out, which would lose it.
    QSet<int> seen;
    seen.reserve(rowIds.size());
    QList<CsvRow> reordered;
    reordered.reserve(rowIds.size());
    for (int id : rowIds) {
        const int index = indexOfRowId(id);
        if (index < 0 || seen.contains(id)) {
            return;
        }
        seen.insert(id);
        reordered.append(m_rows.at(index));
    }
    m_rows = std::move(reordered);
    reindex();
    markDirty();
}

void CsvBuffer::setCellById(int rowId, int column, const QString& value)
{
    const int index = indexOfRowId(rowId);
    if (index < 0 || column < 0 || column >= m_headers.size()) {
        return;
    }
    QStringList& cells = m_rows[index].cells;
    while (cells.size() <= column) {
        cells.append(QString());
    }
    if (cells.at(column) == value) {
        return;
    }
    cells[column] = value;
    markDirty();
}

void CsvBuffer::insertColumn(int position, const QString& name, const QStringList& values)
{
    const int at = std::clamp(position, 0, static_cast<int>(m_headers.size()));
    m_headers.insert(at, name);
    for (int i = 0; i < m_rows.size(); ++i) {
        QStringList& cells = m_rows[i].cells;
        const int cellAt = std::clamp(at, 0, static_cast<int>(cells.size()));
        cells.insert(cellAt, i < values.size() ? values.at(i) : QString());
    }
    markDirty();
}

void CsvBuffer::deleteColumn(int column)
{
    if (m_headers.size() <= 1 || column < 0 || column >= m_headers.size()) {
        return;
    }
    m_headers.removeAt(column);
    for (CsvRow& row : m_rows) {
        if (column < row.cells.size()) {
            row.cells.removeAt(column);
        }
    }
    markDirty();
}

void CsvBuffer::renameColumn(int column, const QString& name)
{
    if (column < 0 || column >= m_headers.size() || m_headers.at(column) == name) {
        return;
    }
    m_headers[column] = name;
    markDirty();
}

void CsvBuffer::reorderColumns(const QList<int>& order)
{
    if (order.size() != m_headers.size()) {
        return;
    }
    QSet<int> seen;
    for (int index : order) {
        if (index < 0 || index >= m_headers.size() || seen.contains(index)) {
            return;
        }
        seen.insert(index);
    }
    QStringList headers;
    for (int index : order) {
        headers.append(m_headers.at(index));
    }
    m_headers = std::move(headers);
    for (CsvRow& row : m_rows) {
        QStringList cells;
        cells.reserve(order.size());
        for (int index : order) {
            cells.append(index < row.cells.size() ? row.cells.at(index) : QString());
        }
        row.cells = std::move(cells);
    }
    markDirty();
}

QStringList CsvBuffer::columnCells(int column) const
{
    QStringList cells;
    if (column < 0 || column >= m_headers.size()) {
        return cells;
    }
    cells.reserve(m_rows.size());
    for (const CsvRow& row : m_rows) {
        cells.append(column < row.cells.size() ? row.cells.at(column) : QString());
    }
    return cells;
}

namespace {

QString csvMarkdownCell(QString text)
{
    text.replace(QLatin1String("|"), QLatin1String("\\|"));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString csvMarkdownLine(const QStringList& cells)
{
    QStringList escaped;
    escaped.reserve(cells.size());
    for (const QString& cell : cells) {
        escaped.append(csvMarkdownCell(cell));
    }
    return QStringLiteral("| ") + escaped.join(QStringLiteral(" | ")) + QStringLiteral(" |");
}

} // namespace

QString CsvBuffer::toMarkdownTable() const
{
    QStringList separator;
    for (qsizetype i = 0; i < m_headers.size(); ++i) {
        separator.append(QStringLiteral("---"));
    }
    QString out = csvMarkdownLine(m_headers) + QLatin1Char('\n') + QStringLiteral("| ") +
                  separator.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    for (const CsvRow& row : m_rows) {
        out += QLatin1Char('\n') + csvMarkdownLine(row.cells);
    }
    return out + QLatin1Char('\n');
}

QByteArray CsvBuffer::serialize() const
{
    QString out;
    const auto appendRow = [&out](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                out += QLatin1Char(',');
            }
            out += escapeField(cells.at(i));
        }
    };
    appendRow(m_headers);
    for (const CsvRow& row : m_rows) {
        out += QLatin1String("\r\n");
        appendRow(row.cells);
    }
    return out.toUtf8();
}
