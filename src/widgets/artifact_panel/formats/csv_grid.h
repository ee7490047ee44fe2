#pragma once

#include "theme/ui/elegant_popup_handle.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CsvBuffer;
struct ElegantPopupItem;
class CsvGridModel;
class CsvGridProxy;
class QLabel;
class QTableView;

// The artifact panel's CSV editor: a toolbar (the name box of the current cell, row and column
// buttons) above a virtualised grid of the buffer. A selected data cell opens for editing at
// once and every keystroke goes into the buffer; Escape puts the earlier text back (into the
// buffer too). Rows keep their ids through insert, duplicate, paste, delete and drag; row
// operations change the grid in place, column operations rebuild it. Deletes and drags only
// ever touch rows the grid displays: rows hidden by a filter stay in the buffer as they are.
class CsvGrid final : public QWidget {
    Q_OBJECT
public:
    enum class RowAction {
        insertAbove,
        insertBelow,
        duplicate,
        copy,
        pasteAbove,
        pasteBelow,
        remove
    };
    enum class ColumnAction {
        insertLeft,
        insertRight,
        moveLeft,
        moveRight,
        rename,
        copy,
        pasteBefore,
        pasteAfter,
        remove
    };

    explicit CsvGrid(std::shared_ptr<CsvBuffer> buffer, QWidget* parent = nullptr);
    ~CsvGrid() override;

    [[nodiscard]] const std::shared_ptr<CsvBuffer>& buffer() const { return m_buffer; }
    [[nodiscard]] QTableView* view() const { return m_view; }
    [[nodiscard]] CsvGridModel* model() const { return m_model; }
    [[nodiscard]] CsvGridProxy* proxy() const { return m_proxy; }
    // The name box: "B3", or "—" when no data cell is current.
    [[nodiscard]] QString nameBoxText() const;
    // Raised by every rebuild.
    [[nodiscard]] int generation() const { return m_generation; }

    // The operations of the menus and the toolbar, on displayed rows and buffer columns.
    void runRowAction(RowAction action, int displayedRow);
    void runColumnAction(ColumnAction action, int bufferColumn);
    // Toolbar: a row below the current one, or at the end without one.
    void insertRowBelowCurrent();
    void duplicateCurrentRow();
    void deleteSelectedRows();
    void insertColumnAfterCurrent();
    // Rows dragged by their number: the displayed row `from` dropped at displayed row `to`.
    void moveDisplayedRow(int from, int to);
    // The ids of the displayed rows from the current cell's row to the selection's other end.
    [[nodiscard]] QList<int> selectedRowIds() const;
    [[nodiscard]] bool hasRowClipboard() const { return m_rowClipboard.has_value(); }
    [[nodiscard]] bool hasColumnClipboard() const { return m_columnClipboard.has_value(); }
    // The rename question; tests replace it (none: cancelled).
    using RenameAsker =
        std::function<std::optional<QString>(QWidget* context, const QString& current)>;
    void setRenameAsker(RenameAsker asker) { m_askRename = std::move(asker); }
    // Row and column menus at a point of the grid's viewport / header.
    void showRowMenu(int displayedRow, QPoint globalPos);
    void showColumnMenu(int bufferColumn, QPoint globalPos);
    [[nodiscard]] const ElegantPopupHandle& openMenu() const { return m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildToolbar();
    void rebuildGrid();
    void onCurrentChanged();
    [[nodiscard]] std::optional<int> currentBufferColumn() const;
    [[nodiscard]] int currentDisplayedRow() const;
    [[nodiscard]] int rowIdOfDisplayed(int displayedRow) const;
    [[nodiscard]] int displayedRowOfId(int rowId) const;
    void insertRelative(int displayedRow, bool below, const std::optional<QStringList>& values);
    void deleteRows(const QList<int>& rowIds);
    void selectDisplayed(int displayedRow, int modelColumn);
    [[nodiscard]] QString columnNameForInsert() const;
    void renameColumnAt(int column);
    void showMenuAt(QList<ElegantPopupItem> items, QPoint globalPos, std::function<void(int)> run);
    void dismissMenu();

    std::shared_ptr<CsvBuffer> m_buffer;
    CsvGridModel* m_model;
    CsvGridProxy* m_proxy;
    QTableView* m_view;
    QLabel* m_nameBox = nullptr;
    QWidget* m_menuAnchor = nullptr;
    ElegantPopupHandle m_menu;
    std::optional<QStringList> m_rowClipboard;
    struct ColumnClipboard {
        QString header;
        QStringList cells;
    };
    std::optional<ColumnClipboard> m_columnClipboard;
    RenameAsker m_askRename;
    int m_generation = 0;
    int m_dragFrom = -1;
    QPoint m_dragStart;
    bool m_dragMoved = false;
};
