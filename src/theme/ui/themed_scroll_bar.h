#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

// A thin scroll bar in the theme's colours instead of the platform's: no arrow buttons, a clear
// track, and a rounded handle (6 wide, 2 from the edges) in txtTertiary at 0.35 that darkens to
// 0.55 under the pointer or while dragged. Measures follow the zoom; colours are read at paint
// time, so the bar follows theme changes.
class ThemedScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    static constexpr double kHandleWidth = 6;
    static constexpr double kEdgeGap = 2;
    static constexpr double kMinHandleLength = 24;
    static constexpr double kRestOpacity = 0.35;
    static constexpr double kActiveOpacity = 0.55;

    explicit ThemedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Gives `area` a themed bar in both directions. Replaces the bar objects: call it where the
    // area is made, before anything keeps or connects to verticalScrollBar() or
    // horizontalScrollBar(); what was connected to the old bars is lost with them.
    static void install(QAbstractScrollArea* area);

    // The handle as painted, in the bar's coordinates.
    [[nodiscard]] QRectF handleRect() const;
    [[nodiscard]] QColor handleColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyMetrics();

    bool m_hovered = false;
};
