#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// What every row of a popup menu shares: the highlight that pointer hover and the keyboard move
// (a wash fading in and out over 80 ms, drawn inset from the menu's edges), and a tap that counts
// only when the press and the release are both on the row. The menu owns the highlight: a row
// reports hover through onHover and is told through setHighlighted. A disabled row takes presses
// (so they never reach the layer that closes the menu) but never taps or lights up.
class PopupMenuRow : public QWidget {
public:
    static constexpr int kHoverMs = 80;
    static constexpr double kWashInset = 4;
    static constexpr double kWashRadius = 6;

    explicit PopupMenuRow(bool enabled, QWidget* parent = nullptr);

    std::function<void()> onTap;
    std::function<void(bool)> onHover;

    // Where `key` moves the highlight among `count` rows from `current` (-1: none): Down and Up
    // one row on, round the ends; Home and End to the first and the last row. Rows `enabled`
    // refuses are passed over; `current` when no row may take it. Empty for keys that move
    // nothing.
    [[nodiscard]] static std::optional<int> moveTarget(int key, int current, int count,
                                                       const std::function<bool(int)>& enabled);

    void setHighlighted(bool on);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    [[nodiscard]] bool isRowEnabled() const { return m_enabled; }

protected:
    // Paints the highlight wash at its current strength (nothing when it is off).
    void paintHighlight(QPainter& painter) const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] double highlightAmount() const;

    QVariantAnimation m_hover;
    bool m_enabled;
    bool m_highlighted = false;
    bool m_pressed = false;
};
