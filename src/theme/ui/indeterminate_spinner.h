#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

// The indeterminate circular spinner of the design system (the toolkit-style one, unlike
// CircularLoader's fixed arc): an arc whose head runs ahead and whose tail catches up, the whole
// turning steadily. Optional track under it. Square box of `size`; runs only while shown
// (hiding it, or a parent, stops its timer). Measures scale with the surrounding ZoomScope.
class IndeterminateSpinner : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    // One grow-and-shrink of the arc; the animation loops over four of them.
    static constexpr int kCycleMs = 1333;

    IndeterminateSpinner(double size, double strokeWidth, QWidget* parent = nullptr);

    void setColor(QColor color);
    // Read at paint time; overrides setColor().
    void setColorSource(ColorSource source);
    [[nodiscard]] QColor color() const;
    void setTrackColor(std::optional<QColor> color);
    [[nodiscard]] std::optional<QColor> trackColor() const { return m_track; }
    void setSpinnerSize(double size);
    [[nodiscard]] double spinnerSize() const { return m_size; }
    void setStrokeWidth(double width);
    [[nodiscard]] double strokeWidth() const { return m_strokeWidth; }

    [[nodiscard]] bool isAnimating() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    double m_size;
    double m_strokeWidth;
    QColor m_color;
    ColorSource m_colorSource;
    std::optional<QColor> m_track;
    double m_phase = 0;
    QVariantAnimation* m_animation = nullptr;
};
