#pragma once

#include "theme/keld_palette.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

// A small spinning arc (CircularProgressPainter) in a square box: 22 wide, stroke 2, accent,
// one turn of the animation every 1200 ms by default. The animation runs only while the loader
// is shown: hiding it (or a parent) stops the timer, showing it starts again from the top.
// The measures scale with the surrounding ZoomScope. Takes no input.
//
// Given a fraction (setFraction), it shows how much is done instead: an arc from the top,
// clockwise, over that share of the circle, and it stops turning; without one it turns again.
class CircularLoader final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    static constexpr double kDefaultSize = 22;
    static constexpr double kDefaultStrokeWidth = 2;
    static constexpr QRgb kDefaultColor = KeldPalette::terracotta500;
    static constexpr int kDefaultDurationMs = 1200;

    explicit CircularLoader(QWidget* parent = nullptr);
    CircularLoader(double size, double strokeWidth, QColor color, int durationMs,
                   QWidget* parent = nullptr);

    void setLoaderSize(double size);
    [[nodiscard]] double loaderSize() const { return m_size; }
    void setStrokeWidth(double width);
    [[nodiscard]] double strokeWidth() const { return m_strokeWidth; }
    void setColor(QColor color);
    // Read at paint time (a colour that follows the theme); overrides setColor().
    void setColorSource(ColorSource source);
    [[nodiscard]] QColor color() const;
    void setDuration(int ms);
    [[nodiscard]] int duration() const { return m_durationMs; }

    // 0 to 1 (clamped), or none to turn without end.
    void setFraction(std::optional<double> fraction);
    [[nodiscard]] std::optional<double> fraction() const { return m_fraction; }

    [[nodiscard]] bool isAnimating() const;
    // The controller's value, 0 to 1.
    [[nodiscard]] double progress() const;
    // For tests: show the drawing at a given controller value (the animation keeps running).
    void setProgressForTest(double progress);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    double m_size = kDefaultSize;
    double m_strokeWidth = kDefaultStrokeWidth;
    QColor m_color = QColor::fromRgba(kDefaultColor);
    ColorSource m_colorSource;
    int m_durationMs = kDefaultDurationMs;
    double m_progress = 0;
    std::optional<double> m_fraction;
    QVariantAnimation* m_controller = nullptr;
};
