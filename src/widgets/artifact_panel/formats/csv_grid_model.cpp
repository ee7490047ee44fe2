#include "widgets/artifact_panel/formats/csv_grid_model.h"

#include "state/artifact_panel/csv_buffer.h"

#include <algorithm>

CsvGridModel::CsvGridModel(std::shared_ptr<CsvBuffer> buffer, QObject* parent)
    : QAbstractTableModel(parent)
    , m_buffer(std::move(buffer))
{
}

CsvGridModel::~CsvGridModel() = default;

int CsvGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_buffer->rows().size());
}

int CsvGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_buffer->columnCount() + 1;
}

QVariant CsvGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_buffer->rows().size()) {
        return {};
    }
    const CsvRow& row = m_buffer->rows().at(index.row());
    if (role == kRowIdRole) {
        return row.id;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) {
        return {};
    }
    const std::optional<int> column = bufferColumn(index.column());
    if (!column) {
        return QString();
    }
    const QString value = *column < row.cells.size() ? row.cells.at(*column) : QString();
    if (role == Qt::ToolTipRole && value.isEmpty()) {
        return {};
    }
    return value;
}

QVariant CsvGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const std::optional<int> column = bufferColumn(section);
    if (!column) {
        return QStringLiteral("#");
    }
    return *column < m_buffer->headers().size() ? m_buffer->headers().at(*column) : QString();
}

Qt::ItemFlags CsvGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (index.column() == 0) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool CsvGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const std::optional<int> column = bufferColumn(index.column());
    if (role != Qt::EditRole || !column || index.row() >= m_buffer->rows().size()) {
        return false;
    }
    m_buffer->setCellById(m_buffer->rows().at(index.row()).id, *column, value.toString());
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
    return true;
}

QString CsvGridModel::columnLetter(int column)
{
    QString letters;
    for (long long n = (long long)column + 1; n >= 1; n = (n - 1) / 26) {
        letters.prepend(QChar(u'A' + int((n - 1) % 26)));
    }
    return letters;
}

std::optional<int> CsvGridModel::bufferColumn(int modelColumn)
{
    if (modelColumn < 1) {
        return std::nullopt;
    }
    return modelColumn - 1;
}

int CsvGridModel::rowIdAt(int modelRow) const
{
    if (modelRow < 0 || modelRow >= m_buffer->rows().size()) {
        return -1;
    }
    return m_buffer->rows().at(modelRow).id;
}

int CsvGridModel::modelRowOf(int rowId) const
{
    return m_buffer->indexOfRowId(rowId);
}

void CsvGridModel::writeLive(int rowId, int bufferColumn, const QString& value)
{
    m_buffer->setCellById(rowId, bufferColumn, value);
}

int CsvGridModel::insertRowAt(int position, const QStringList& values)
{
    const int at = std::clamp(position, 0, int(m_buffer->rows().size()));
    beginInsertRows({}, at, at);
    const CsvRow row = m_buffer->insertRow(at, values);
    endInsertRows();
    return row.id;
}

std::optional<int> CsvGridModel::duplicateRowById(int rowId)
{
    const int from = m_buffer->indexOfRowId(rowId);
    if (from < 0) {
        return std::nullopt;
    }
    beginInsertRows({}, from + 1, from + 1);
    const std::optional<CsvRow> copy = m_buffer->duplicateRow(rowId);
    endInsertRows();
    return copy ? std::optional<int>(copy->id) : std::nullopt;
}

void CsvGridModel::deleteRowsByIds(const QList<int>& rowIds)
{
    for (const int id : rowIds) {
        const int at = m_buffer->indexOfRowId(id);
        if (at < 0) {
            continue;
        }
        beginRemoveRows({}, at, at);
        m_buffer->deleteRowById(id);
        endRemoveRows();
    }
}

bool CsvGridModel::reorderRowsByIds(const QList<int>& rowIds)
{
    QList<int> before;
    before.reserve(m_buffer->rows().size());
    for (const CsvRow& row : m_buffer->rows()) {
        before.append(row.id);
    }
    Q_EMIT layoutAboutToBeChanged();
    m_buffer->reorderRowsByIds(rowIds);
    QList<int> after;
    after.reserve(m_buffer->rows().size());
    for (const CsvRow& row : m_buffer->rows()) {
        after.append(row.id);
    }
    // Persistent indexes (selection, current cell) follow their rows.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& index : persistent) {
        const int id = index.row() < before.size() ? before.at(index.row()) : -1;
        const int row = m_buffer->indexOfRowId(id);
        moved.append(row < 0 ? QModelIndex() : this->index(row, index.column()));
    }
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged();
    return after != before || after == rowIds;
}

void CsvGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

CsvGridProxy::CsvGridProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

void CsvGridProxy::setColumnFilter(int modelColumn, const QString& needle)
{
    if (needle.isEmpty()) {
        clearColumnFilter(modelColumn);
        return;
    }
    m_filters.insert(modelColumn, needle);
    invalidateFilter();
}

void CsvGridProxy::clearColumnFilter(int modelColumn)
{
    if (m_filters.remove(modelColumn) > 0) {
        invalidateFilter();
    }
}

void CsvGridProxy::clearFilters()
{
    if (!m_filters.isEmpty()) {
        m_filters.clear();
        invalidateFilter();
    }
}

bool CsvGridProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const QString value = sourceModel()
                                  ->index(sourceRow, it.key(), sourceParent)
                                  .data(Qt::DisplayRole)
                                  .toString();
        if (!value.contains(it.value(), Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}
