#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <limits>
#include <optional>
#include <utility>

class QEasingCurve;
class QPainter;
class QPainterPath;
class QVariantAnimation;

// One placeholder block of a skeleton screen: a bar, a rounded rectangle or a disc filled with
// shimmerBg, with a band of shimmerHl as wide as the block sweeping across it from left to right
// every 1.5 s (easeInOutSine, slow at both ends), then again from the left.
//
// Width: absent (or kFill) fills the width its layout gives it (add it without an alignment);
// a number asks for that width; windowFraction() asks for a share of the window's width. The
// last two are held to the room the layout has. A circle is a disc of the smaller side and
// ignores the radius. Margin is space outside the block.
//
// The sweep runs only while the block is shown: hiding it (or a parent) stops the timer. With
// less motion asked for, the block stands plain, without its band.
class ShimmerLoader final : public QWidget {
    Q_OBJECT
public:
    enum class Shape { rectangle, circle };

    static constexpr int kPeriodMs = 1500;
    static constexpr double kFrom = -2.0;
    static constexpr double kTo = 2.0;
    static constexpr double kFill = std::numeric_limits<double>::infinity();

    ShimmerLoader(std::optional<double> width, double height, double borderRadius,
                  Shape shape = Shape::rectangle, const QMarginsF& margin = {},
                  QWidget* parent = nullptr);

    // A block `fraction` of the window's width wide (held to the room in its row).
    [[nodiscard]] static ShimmerLoader* windowFraction(double fraction, double height,
                                                       double borderRadius,
                                                       const QMarginsF& margin = {},
                                                       QWidget* parent = nullptr);

    [[nodiscard]] Shape shape() const { return m_shape; }
    [[nodiscard]] double borderRadius() const { return m_radius; }
    // The block inside the margin, in this widget's coordinates (the disc's square for circles).
    [[nodiscard]] QRectF blockRect() const;
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor highlightColor() const;
    // The sweep position, −2 to 2.
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] bool isAnimating() const;
    // For tests and pictures: show the band at `value` (the animation keeps running if shown).
    void setValueForTest(double value);
    // The gradient's start and end x for a sweep position over `block`: alignment v − 1 to
    // v + 1, where −1 is the block's left edge and 1 its right edge.
    [[nodiscard]] static std::pair<double, double> bandSpan(double value, const QRectF& block);
    // The band of `highlight` at sweep position `value` over `block`, painted inside `shape`.
    static void paintBand(QPainter& painter, const QPainterPath& shape, const QRectF& block,
                          double value, const QColor& highlight);
    // The sweep's easing: slow at both ends.
    [[nodiscard]] static QEasingCurve sweepCurve();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyMetrics();
    void watchWindow();

    std::optional<double> m_width;
    std::optional<double> m_windowFraction;
    double m_height;
    double m_radius;
    Shape m_shape;
    QMarginsF m_margin;
    double m_value = kFrom;
    QVariantAnimation* m_controller = nullptr;
    QPointer<QWidget> m_watchedWindow;
};
