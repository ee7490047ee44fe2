#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include "theme/box_decoration.h"

class QVBoxLayout;
class ShadowUnderlay;

// The frame of human-in-the-loop cards: radius 6, fill bgCard, a 1-wide accent border at opacity
// 0.40, padding around a column, and two shadows outside the box (the accent at 0.10, offset 0,2,
// blur 18; black at 0.04, offset 0,1, blur 6). Takes no input.
class ElegantHitlCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 6;
    static constexpr double kBorderOpacity = 0.40;

    explicit ElegantHitlCard(const QMarginsF& padding, QWidget* parent = nullptr);
    ~ElegantHitlCard() override;

    // The column inside the padding.
    [[nodiscard]] QVBoxLayout* column() const { return m_column; }
    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QMarginsF padding() const { return m_padding; }

    [[nodiscard]] static BoxDecoration decorationFor(const QWidget* context);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    [[nodiscard]] BoxDecoration scaledDecoration() const;

    QVBoxLayout* m_column = nullptr;
    QMarginsF m_padding;
    QPointer<ShadowUnderlay> m_shadow;
};
