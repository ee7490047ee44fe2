#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/elegant/barrier_surface.h"

#include <QPointer>
#include <QWidget>

#include <limits>

// The whole-window surface of the pickers: a barrier of black at opacity 0.35 and, at least 24
// from every window edge, a centred card (cleanCardDecorationThemed with radius 12 and the
// medium shadow) holding the content. The card is as wide as the room allows between
// `minWidth` and `maxWidth`, and as high as the content needs up to `maxHeight`.
class ElegantPickerSurface final : public BarrierSurface {
    Q_OBJECT
public:
    static constexpr QRgb kBarrier = KeldPalette::alpha(KeldPalette::black, 0x59); // black at 0.35
    static constexpr double kInset = 24;
    static constexpr double kRadius = 12;
    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();

    ElegantPickerSurface(double minWidth, double maxWidth, double maxHeight,
                         QWidget* parent = nullptr);

    // Takes ownership; replaces (and deletes) an earlier content.
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const { return m_content; }
    // The card's rectangle in the surface.
    [[nodiscard]] QRect cardRect() const override;

protected:
    void place() override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    double m_minWidth;
    double m_maxWidth;
    double m_maxHeight;
    QPointer<QWidget> m_content;
};
