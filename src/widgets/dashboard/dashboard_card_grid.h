#pragma once

#include "models/home_widget.h"
#include "state/dashboard_view_mode.h"
#include "widgets/home_v2/widget_tile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class ScreenContextScope;
class StyledTextLabel;

// One card of the dashboard's grid: its tile inside its screen-context scope, and the drop target
// that takes another card of the dashboard, drawing a warm border while one hovers over it.
class DashboardCardCell final : public QWidget {
public:
    // The border comes and goes over this long.
    static constexpr int kGlowMs = 140;

    // `moduleId` is the card's key in the dashboard's screen snapshot.
    DashboardCardCell(const HomeWidget& card, const QString& moduleId, WidgetTile::Params params,
                      std::function<void(const QString& draggedId)> onDrop);

    void refresh(const HomeWidget& card, const QString& moduleId, WidgetTile::Params params);
    [[nodiscard]] WidgetTile* tile() const { return m_tile; }
    [[nodiscard]] const QString& cardId() const { return m_cardId; }
    // Leaves the dashboard's snapshot now, before the cell is deleted later.
    void detach();
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    // How strongly the drop border shows now, 0 to 1.
    [[nodiscard]] double glowStrength() const { return m_glow.currentValue().toDouble(); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void glow(bool on);

    QString m_cardId;
    std::function<void(const QString&)> m_onDrop;
    WidgetTile* m_tile = nullptr;
    ScreenContextScope* m_scope = nullptr;
    QVariantAnimation m_glow;
};

// The grid and list content of the dashboard: per area a heading and a masonry of cells, each cell
// placed in the shortest column; the list mode centres one column at most kListMaxWidth wide. The
// column count follows the width at every layout (see availableWidth). Lays its children out by
// hand and takes the height they need.
class DashboardCardGrid final : public QWidget {
public:
    static constexpr double kListMaxWidth = 820;
    static constexpr double kGap = 24;

    struct Section {
        std::optional<QString> label;
        QList<DashboardCardCell*> cells;
    };

    // Cells already placed here stay where they are until relayout() moves them; headings are
    // kept by their text.
    void setSections(QList<Section> sections, DashboardViewMode mode);
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] QSize sizeHint() const override { return {width(), minimumHeight()}; }
    // The cells placed, in order (the grid's other children are its headings).
    [[nodiscard]] QList<DashboardCardCell*> cells() const;
    [[nodiscard]] QStringList labels() const;
    // Whether the sections hold exactly these labels and card ids, in this order.
    [[nodiscard]] bool holds(const QList<std::pair<std::optional<QString>, QStringList>>& layout,
                             DashboardViewMode mode) const;
    void setBottomClearance(double clearance) { m_bottom = clearance; }
    void relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width the columns are chosen by: the scroll area's, so that its scroll bar showing or
    // not never changes the column count.
    [[nodiscard]] double availableWidth() const;

    QList<Section> m_sections;
    QList<StyledTextLabel*> m_headers;
    DashboardViewMode m_mode = DashboardViewMode::grid;
    int m_columns = 1;
    double m_bottom = 20;
};

// The reorder grip of a tile: drags the card's id; with the keyboard, the arrow keys move the card
// one place within its area.
class DashboardDragHandle final : public QWidget {
public:
    DashboardDragHandle(QString cardId, std::function<QWidget*()> dragImageSource,
                        std::function<void(int step)> onKeyMove);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_cardId;
    std::function<QWidget*()> m_imageSource;
    std::function<void(int)> m_onKeyMove;
    QPoint m_pressAt;
};
