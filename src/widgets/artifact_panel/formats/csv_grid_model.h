#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>

#include <memory>
#include <optional>

class CsvBuffer;
struct CsvRow;

// The CSV buffer as a table: column 0 is the row-number column, column c + 1 is the buffer's
// column c; model rows are the buffer's rows in buffer order. Edits go into the buffer at once
// (the buffer marks itself dirty only when a value really changes). Row operations insert and
// remove single rows, so the view keeps its selection, sorting, filters and scroll position;
// column operations reset the model.
class CsvGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The row's stable id (an int) under this role.
    static constexpr int kRowIdRole = Qt::UserRole + 1;

    explicit CsvGridModel(std::shared_ptr<CsvBuffer> buffer, QObject* parent = nullptr);
    ~CsvGridModel() override;

    [[nodiscard]] const std::shared_ptr<CsvBuffer>& buffer() const { return m_buffer; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // "A" for column 0, "Z" for 25, "AA" for 26, "ZZ" for 701, "AAA" for 702.
    [[nodiscard]] static QString columnLetter(int column);

    // The buffer column of a model column; none for the row-number column.
    [[nodiscard]] static std::optional<int> bufferColumn(int modelColumn);
    [[nodiscard]] int rowIdAt(int modelRow) const;
    // -1 for an unknown id.
    [[nodiscard]] int modelRowOf(int rowId) const;

    // Writes a value typed into an open editor, without telling the view (the editor shows it).
    void writeLive(int rowId, int bufferColumn, const QString& value);
    // A new row at the buffer position (held in range), filled from `values`; its id.
    int insertRowAt(int position, const QStringList& values = {});
    // A copy right after the row; its id, none for an unknown id.
    std::optional<int> duplicateRowById(int rowId);
    void deleteRowsByIds(const QList<int>& rowIds);
    // Gives the buffer the order (refused unless it names every row once); true when taken.
    bool reorderRowsByIds(const QList<int>& rowIds);
    // After a column operation: the whole model again.
    void reload();

private:
    std::shared_ptr<CsvBuffer> m_buffer;
};

// Sorting by a column's text and filters per column ("contains", case-insensitive) over the
// grid model. The row-number column never sorts.
class CsvGridProxy final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CsvGridProxy(QObject* parent = nullptr);

    void setColumnFilter(int modelColumn, const QString& needle);
    void clearColumnFilter(int modelColumn);
    void clearFilters();
    [[nodiscard]] bool hasFilters() const { return !m_filters.isEmpty(); }
    [[nodiscard]] QString columnFilter(int modelColumn) const
    {
        return m_filters.value(modelColumn);
    }

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow,
                                        const QModelIndex& sourceParent) const override;

private:
    QHash<int, QString> m_filters;
};
