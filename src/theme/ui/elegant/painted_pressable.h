#pragma once

#include "theme/ui/elegant/elegant_pressable.h"

#include <functional>

// An ElegantPressable whose look is a paint callback, for the cells and small buttons that a
// control lays out and draws itself (calendar cells, header buttons). The callback runs inside
// paintEvent with the painter on the widget; it reads hover, press and focus from the widget.
// The size hint comes from `sizeHint` when given, else from QWidget.
class PaintedPressable final : public ElegantPressable {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const PaintedPressable*)>;
    using SizeHint = std::function<QSize(const PaintedPressable*)>;

    explicit PaintedPressable(Painter painter, QWidget* parent = nullptr);

    void setSizeHintSource(SizeHint source);
    // The wash and focus ring of ElegantPressable, for the paint callback.
    void paintWash(QPainter& painter, const QRectF& rect, double radius) const
    {
        paintPressable(painter, rect, radius);
    }
    // A 2-wide accent ring at opacity 0.7 while the focus came from the keyboard.
    void paintFocusRing(QPainter& painter, const QRectF& rect, double radius) const;
    [[nodiscard]] bool reactsToInput() const { return reacts(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
    SizeHint m_sizeHint;
};
