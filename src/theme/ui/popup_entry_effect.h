#pragma once

#include <QGraphicsEffect>

class QWidget;

// The entry animation of menus: the widget (children included) fades from 0 to 1 and grows from
// 0.95 to 1 about one of its top corners, over 120 ms on an ease-out curve. The effect removes
// itself from the widget when the animation ends, so a settled menu paints directly.
class PopupEntryEffect final : public QGraphicsEffect {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 120;
    static constexpr double kStartScale = 0.95;

    // Installs the effect on `target` and starts it; replaces any effect the target had.
    static void play(QWidget* target, Qt::Corner origin);

    // 0 at the start, 1 when settled.
    void setProgress(double progress);
    [[nodiscard]] double progress() const { return m_progress; }

protected:
    void draw(QPainter* painter) override;

private:
    explicit PopupEntryEffect(Qt::Corner origin);

    Qt::Corner m_origin;
    double m_progress = 0;
};
