#pragma once

#include "state/artifact_panel/editable_artifact.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One data row of a CSV buffer. The id is unique within its buffer and never reused.
struct CsvRow {
    int id = 0;
    // One per column.
    QStringList cells;
};

// The editable buffer of a CSV document: a header row and data rows of text cells. Rows are
// addressed by stable ids while they are inserted, duplicated, deleted and reordered. Every
// change marks the buffer dirty (the listeners hear of the first one); refused operations change
// nothing and tell nobody.
class CsvBuffer final : public EditableArtifact {
    Q_OBJECT
public:
    explicit CsvBuffer(QObject* parent = nullptr);

    // A clean buffer of the bytes (UTF-8, any line ends); the bytes are its clean snapshot. No
    // bytes give the one column "column_1" and no rows.
    [[nodiscard]] static std::shared_ptr<CsvBuffer> fromBytes(const QByteArray& bytes);

    [[nodiscard]] QString kind() const override { return QStringLiteral("csv"); }
    [[nodiscard]] DocumentFormat format() const override { return DocumentFormat::csv; }

    [[nodiscard]] const QStringList& headers() const { return m_headers; }
    [[nodiscard]] const QList<CsvRow>& rows() const { return m_rows; }
    [[nodiscard]] int columnCount() const { return static_cast<int>(m_headers.size()); }
    // -1 when no row has the id.
    [[nodiscard]] int indexOfRowId(int rowId) const;

    // A row of "" at the position (clamped), filled from `values` (extra values dropped).
    CsvRow insertRow(int position, const QStringList& values = {});
    // A copy right after the row; none when no row has the id.
    std::optional<CsvRow> duplicateRow(int rowId);
    void deleteRowById(int rowId);
    // Puts the rows in the listed order. Refused unless the list names every row exactly once.
    void reorderRowsByIds(const QList<int>& rowIds);
    // Ignored for an unknown row or a column outside the headers; marks dirty only when the
    // value differs.
    void setCellById(int rowId, int column, const QString& value);
    // At the position (clamped); row i gets values[i] when present, else "".
    void insertColumn(int position, const QString& name, const QStringList& values = {});
    // Refused for the last column and for an index outside the headers.
    void deleteColumn(int column);
    // Marks dirty only when the name differs.
    void renameColumn(int column, const QString& name);
    // Refused unless the list is a permutation of the column indexes.
    void reorderColumns(const QList<int>& order);
    // The column's values over all rows; empty for an index outside the headers.
    [[nodiscard]] QStringList columnCells(int column) const;

    // "| a | b |", "| --- | --- |", then one line per row; "|" escaped, line feeds as blanks.
    [[nodiscard]] QString toMarkdownTable() const;
    // Header then rows, "," between fields, "\r\n" between rows (none after the last), a field
    // quoted exactly when it holds a comma, a quote, a CR or a LF.
    [[nodiscard]] QByteArray serialize() const override;

    // The rows of a CSV text (RFC 4180: "," between fields, '"' around quoted fields, '"' doubled
    // inside them, "\n" between rows); a final line end adds no row. Malformed quoting is read
    // as well as possible.
    [[nodiscard]] static QList<QStringList> parse(const QString& text);
    // The field as CSV: quoted, with its quotes doubled, when it holds ",", '"', CR or LF.
    [[nodiscard]] static QString escapeField(const QString& field);

private:
    void reindex();

    QStringList m_headers;
    QList<CsvRow> m_rows;
    int m_nextRowId = 0;
    QHash<int, int> m_indexById;
};
