#pragma once

#include <QWidget>

// The screen-awareness status as a filled circle 8 logical pixels across: tertiary text colour
// while capture is unavailable or disabled, the accent while paused, green otherwise. Follows
// DesktopContextService and the theme. Takes no input.
class DesktopContextStatusDot final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDiameter = 8;

    explicit DesktopContextStatusDot(QWidget* parent = nullptr);

    [[nodiscard]] QColor color() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
