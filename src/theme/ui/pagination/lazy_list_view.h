#pragma once

#include "theme/keld_palette.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QMarginsF>
#include <QPointer>
#include <QVector>

#include <qcorotask.h>

#include <functional>

class PullToRefresh;

// A vertical list whose rows are widgets built on demand: only the rows in view (and half a view
// above and below) exist; a row scrolled far enough away is deleted and built again when it
// comes back. Row heights are measured when a row is built (heightForWidth at the row's width,
// else its size hint) and remembered; rows never built count with the average measured height.
// So a list of any length costs only the rows on screen.
//
// Rows stand in a box of the width `bandRule` gives for the width inside the padding (all of it
// without a rule), centred; the padding lies outside the boxes. Row widgets must keep no state
// that matters: they are rebuilt freely.
//
// Pull to refresh: with onRefresh set, scrolling up by more than kPullDistance while the list is
// at its top (wheel or trackpad) runs onRefresh once; a spinner (0xFF3D4A94 on bgCard, stroke
// 2.5) shows at the top until its task ends. A refresh is asked for even when the rows do not
// fill the view.
class LazyListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using RowBuilder = std::function<QWidget*(int index)>;
    using BandRule = std::function<double(double available)>;
    using RefreshAction = std::function<QCoro::Task<void>()>;
    using BackdropColor = std::function<QColor(const QWidget*)>;

    static constexpr double kPullDistance = 80; // as PullToRefresh::kPullDistance
    static constexpr double kCacheExtentFraction = 0.5;
    static constexpr double kFallbackRowHeight = 72;
    static constexpr QRgb kRefreshColor = KeldPalette::indigo700;

    explicit LazyListView(QWidget* parent = nullptr);
    ~LazyListView() override;

    void setRowBuilder(RowBuilder builder);
    // Keeps the built rows below the new count and their measured heights; new rows are built
    // when they come into view.
    void setRowCount(int count);
    // Forgets every row (widgets and heights) and takes `count` new ones, scrolled to the top.
    void resetRows(int count);
    // Builds row `index` again (its content changed) when it is built.
    void rebuildRow(int index);
    // Rows [from, from + removed) give way to `inserted` new ones, built when they come into view;
    // the rows before and after keep their widgets and measured heights, and the scroll offset
    // stays where it was (within the new extent).
    void replaceRows(int from, int removed, int inserted);
    [[nodiscard]] int rowCount() const { return m_count; }

    // Logical padding around the rows.
    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QMarginsF padding() const { return m_padding; }
    void setBandRule(BandRule rule);
    // Off: the list neither scrolls nor pulls to refresh (placeholder lists).
    void setScrollable(bool scrollable);
    // For a list standing on a plain fill: the opaque colour of that fill, read at paint time.
    // The list then paints it under its rows itself, so a scroll copies what is already painted
    // and repaints only the strip scrolled in. Without it the list is transparent and a scroll
    // repaints the whole view.
    void setBackdrop(BackdropColor color);

    void setOnRefresh(RefreshAction action);
    [[nodiscard]] bool isRefreshing() const;
    // Runs onRefresh as a pull would; nothing while a refresh runs or without an action.
    void triggerRefresh();

    // The row widget of `index` while it is built, else null.
    [[nodiscard]] QWidget* rowWidget(int index) const { return m_rows.value(index); }
    [[nodiscard]] QList<int> builtRows() const;
    [[nodiscard]] int builtRowCount() const { return int(m_rows.size()); }
    // The box of row `index` in the content (unscrolled), in device-independent pixels.
    [[nodiscard]] QRect rowBox(int index) const;

    [[nodiscard]] double scrollOffset() const;
    [[nodiscard]] double maxScrollExtent() const;
    void scrollToOffset(double offset);
    void scrollToRow(int index);

    // Lays the rows out now (normally done on the next turn after a change).
    void layoutNow();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    // After every change of the scroll position.
    void scrolled(double offset, double maxExtent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Backtab within the rows scroll the row taking the focus into view (not a row that
    // takes it because the focused one was scrolled away).
    bool focusNextPrevChild(bool next) override;

private:
    void scheduleLayout();
    void relayout();
    [[nodiscard]] int boxWidth() const;
    [[nodiscard]] int estimate() const;
    [[nodiscard]] int heightOf(int index) const;
    int measure(QWidget* row, int width) const;
    void dropRow(int index);
    // The built rows in the focus chain in row order (rows built above the others came last).
    void orderFocusChain();

    RowBuilder m_builder;
    BandRule m_bandRule;
    BackdropColor m_backdrop;
    QMarginsF m_padding;
    int m_count = 0;
    QHash<int, QPointer<QWidget>> m_rows;
    QVector<int> m_heights;
    qint64 m_measuredSum = 0;
    int m_measuredCount = 0;
    int m_measuredWidth = -1;
    bool m_scrollable = true;
    bool m_inLayout = false;
    bool m_layoutAgain = false;
    bool m_layoutPending = false;
    bool m_dropping = false;
    PullToRefresh* m_pull = nullptr;
};
