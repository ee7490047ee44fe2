#pragma once

#include <QMarginsF>
#include <QWidget>

// A horizontal hairline 1 high across the full width, black at `opacity` (0.04 by default) in
// both themes (it does not turn white in dark), inside optional padding.
class ElegantDivider final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDefaultOpacity = 0.04;

    explicit ElegantDivider(QWidget* parent = nullptr);
    ElegantDivider(const QMarginsF& padding, double opacity = kDefaultOpacity,
                   QWidget* parent = nullptr);

    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QMarginsF padding() const { return m_padding; }
    void setOpacity(double opacity);
    [[nodiscard]] double opacity() const { return m_opacity; }
    [[nodiscard]] QColor lineColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    QMarginsF m_padding;
    double m_opacity = kDefaultOpacity;
};
