#include "theme/ui/shell/shell_glyph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// The caption marks are 10 of 16 units wide; the panel drawings fill an 18-unit grid.
constexpr double kCaptionMark = 10.0 / 16.0;

void paintPanel(QPainter& painter, const QRectF& square, bool left, bool open, double unit)
{
    const QRectF frame = square.adjusted(2.5 * unit, 3 * unit, -2.5 * unit, -3 * unit);
    painter.drawRoundedRect(frame, 2 * unit, 2 * unit);
    const double divider =
        left ? frame.left() + frame.width() * 0.36 : frame.right() - frame.width() * 0.36;
    painter.drawLine(QPointF(divider, frame.top()), QPointF(divider, frame.bottom()));
    // The chevron sits in the larger part and points where the panel goes.
    const double room = left ? (frame.right() + divider) / 2 : (frame.left() + divider) / 2;
    const double cy = frame.center().y();
    const double arm = 2.2 * unit;
    // Towards the panel closes it (left for the left panel), away from it opens it.
    const bool pointsLeft = left ? !open : open;
    const double tip = pointsLeft ? room - arm / 2 : room + arm / 2;
    const double back = pointsLeft ? tip + arm : tip - arm;
    QPainterPath chevron;
    chevron.moveTo(back, cy - arm);
    chevron.lineTo(tip, cy);
    chevron.lineTo(back, cy + arm);
    painter.drawPath(chevron);
}
} // namespace

void paintShellGlyph(QPainter& painter, const QRectF& box, ShellGlyph glyph, const QColor& color)
{
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    switch (glyph) {
    case ShellGlyph::minimize:
    case ShellGlyph::maximize:
    case ShellGlyph::restore:
    case ShellGlyph::close: {
        const double mark = side * kCaptionMark;
        // One device pixel wide, like the platform's own caption marks.
        QPen pen(color, std::max(1.0, side / 16.0));
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const QRectF m(square.center().x() - mark / 2, square.center().y() - mark / 2, mark, mark);
        if (glyph == ShellGlyph::minimize) {
            painter.drawLine(QPointF(m.left(), m.center().y()), QPointF(m.right(), m.center().y()));
        } else if (glyph == ShellGlyph::maximize) {
            painter.drawRect(m.adjusted(0.5, 0.5, -0.5, -0.5));
        } else if (glyph == ShellGlyph::restore) {
            const double shift = mark * 0.2;
            const QRectF front = m.adjusted(0.5, shift + 0.5, -shift - 0.5, -0.5);
            painter.drawRect(front);
            QPainterPath back;
            back.moveTo(front.left() + shift, front.top());
            back.lineTo(front.left() + shift, m.top() + 0.5);
            back.lineTo(m.right() - 0.5, m.top() + 0.5);
            back.lineTo(m.right() - 0.5, front.bottom() - shift);
            back.lineTo(front.right(), front.bottom() - shift);
            painter.drawPath(back);
        } else {
            painter.drawLine(m.topLeft(), m.bottomRight());
            painter.drawLine(m.topRight(), m.bottomLeft());
        }
        break;
    }
    case ShellGlyph::leftPanelOpen:
    case ShellGlyph::leftPanelClose:
    case ShellGlyph::rightPanelOpen:
    case ShellGlyph::rightPanelClose: {
        const double unit = side / 18.0;
        QPen pen(color, 1.5 * unit);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const bool left = glyph == ShellGlyph::leftPanelOpen || glyph == ShellGlyph::leftPanelClose;
        const bool open = glyph == ShellGlyph::leftPanelOpen || glyph == ShellGlyph::rightPanelOpen;
        paintPanel(painter, square, left, open, unit);
        break;
    }
    }
    painter.restore();
}
