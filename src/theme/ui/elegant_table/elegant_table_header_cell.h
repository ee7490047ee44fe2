#pragma once

#include "theme/ui/elegant_table/table_column.h"

#include <QWidget>

#include <functional>
#include <optional>

class LineIconView;
class StyledTextLabel;

// One header cell of ElegantTable: the title (14, weight 600, txtSecondary, one line with an
// ellipsis) and, on the sorted column, 4 of space and the 14 px sort glyph in accent (chevron up
// for ascending, down for descending), placed after the column's alignment. A sortable cell
// shows the hand cursor, takes taps (and Enter or Space with keyboard focus) anywhere and
// reports the next sort; a cell of a column without a sort value ignores taps.
class ElegantTableHeaderCell final : public QWidget {
    Q_OBJECT
public:
    using SortChanged = std::function<void(std::optional<ElegantTableSort> sort)>;

    static constexpr double kGlyphSize = 14;
    static constexpr double kGlyphGap = 4;

    ElegantTableHeaderCell(const QString& label, int index, bool sortable, Qt::Alignment align,
                           std::optional<ElegantTableSort> sort, SortChanged onSortChanged,
                           QWidget* parent = nullptr);

    [[nodiscard]] QString label() const;
    [[nodiscard]] bool isSortable() const { return m_sortable; }
    // The direction drawn on this cell, if it is the sorted column.
    [[nodiscard]] std::optional<ElegantSortDirection> direction() const;
    // The glyph drawn, else null.
    [[nodiscard]] LineIconView* sortGlyph() const;
    // The table's sort now: the glyph follows it.
    void setSort(std::optional<ElegantTableSort> sort);
    // A tap as the pointer gives it.
    void tap();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    bool m_sortable;
    std::optional<ElegantTableSort> m_sort;
    SortChanged m_onSortChanged;
    void showGlyph();

    StyledTextLabel* m_title = nullptr;
    QWidget* m_glyphGap = nullptr;
    LineIconView* m_glyph = nullptr;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
};
