#pragma once

#include "theme/ui/elided_text_cache.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

// The paged tables of the contacts page: one painted row per record (no widget per row), the
// columns in fixed proportions with a trailing area for the visibility glyph and a chevron.
// Every cell is one line cut with an ellipsis, an empty one a faded "—", its full text the
// tooltip over it; rows alternate a faint background and are divided by a line. Enter or a click
// opens the row's record.
struct PeopleTableRow {
    QStringList cells;
    // The avatar's letter; empty: the list badge instead.
    QString letter;
    bool isPrivate = false;
};

class PeopleTableModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { cellsRole = Qt::UserRole + 1, letterRole, privateRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<PeopleTableRow> rows);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<PeopleTableRow> m_rows;
};

class PeopleTableDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;
    static constexpr int kTrailing = 56;

    PeopleTableDelegate(QList<int> stretches, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The rectangles of the cells of a row.
    [[nodiscard]] QList<QRectF> cellRects(const QRectF& row) const;

private:
    QList<int> m_stretches;
    // The cells' texts cut to their widths and shaped, kept across paints: a row painted again
    // with the same texts only places glyphs.
    mutable ElidedTextCache m_texts;
};

class PeopleTableView final : public QListView {
    Q_OBJECT
public:
    PeopleTableView(QList<int> stretches, QWidget* parent = nullptr);

    [[nodiscard]] PeopleTableModel* tableModel() const { return m_model; }
    void setOnOpen(std::function<void(int row)> onOpen) { m_onOpen = std::move(onOpen); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PeopleTableModel* m_model = nullptr;
    std::function<void(int)> m_onOpen;
};
