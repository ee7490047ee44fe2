#pragma once

#include "models/home_widget.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/turning_chevron.h"
#include "theme/zoom_scope.h"

#include <QColor>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

// The small building pieces of the home cards: colour sources read at paint time, plain text
// lines, padded rows and columns, filled blocks, painted boxes, dots, the card's icon box and
// the folding chevron. Shared by the card tile, the briefing view and the action-queue card.
namespace TileParts {

using Colour = std::function<QColor(const QWidget*)>;

[[nodiscard]] Colour fixed(QColor colour);
[[nodiscard]] Colour faded(Colour base, double opacity);

inline const Colour kPrimary = [](const QWidget* w) { return AppTheme::txtPrimary(w); };
inline const Colour kSecondary = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
inline const Colour kTertiary = [](const QWidget* w) { return AppTheme::txtTertiary(w); };

// One label; without `wrap` it stays on one line and yields its width to its neighbours.
[[nodiscard]] StyledTextLabel* text(const QString& value, const TextStyle& style, Colour colour,
                                    bool wrap = false);
// One line that keeps its own width: badges, chips and figures beside a neighbour that fills.
[[nodiscard]] StyledTextLabel* fitted(const QString& value, const TextStyle& style, Colour colour);
// The layout's margins. A tap surface keeps its own padding and lays it on its layout again
// whenever it moves to another parent, so there the padding is what is set.
void pad(QWidget* owner, QLayout* layout, double left, double top, double right, double bottom);
QHBoxLayout* row(QWidget* owner, double left, double top, double right, double bottom,
                 double spacing = 0);
QVBoxLayout* column(QWidget* owner, double left, double top, double right, double bottom,
                    double spacing = 0);

// A block filled with one colour (and an optional bottom hairline or outline).
class FilledBlock final : public QWidget {
public:
    FilledBlock(Colour fill, Colour bottomLine = {}, double radius = 0)
        : m_fill(std::move(fill))
        , m_line(std::move(bottomLine))
        , m_radius(radius)
    {
    }
    // An outline `width` logical pixels wide inside the block's edge.
    void setOutline(Colour colour, double width)
    {
        m_outline = std::move(colour);
        m_outlineWidth = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill(this));
        const double r = ZoomScope::px(this, m_radius);
        painter.drawRoundedRect(rect(), r, r);
        if (m_outline) {
            const double w = ZoomScope::px(this, m_outlineWidth);
            painter.setPen(QPen(m_outline(this), w));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
        }
        if (m_line) {
            painter.fillRect(
                QRectF(0, height() - ZoomScope::px(this, 0.5), width(), ZoomScope::px(this, 0.5)),
                m_line(this));
        }
    }

private:
    Colour m_fill;
    Colour m_line;
    double m_radius;
    Colour m_outline;
    double m_outlineWidth = 0;
};

// A fixed square (or box) painted by a callback.
class PaintBox final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&, const QWidget*)>;
    PaintBox(QSizeF logical, Paint paint)
        : m_size(logical)
        , m_paint(std::move(paint))
    {
        setFixedSize(ZoomScope::pxi(this, logical.width()), ZoomScope::pxi(this, logical.height()));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, rect(), this);
    }

private:
    QSizeF m_size;
    Paint m_paint;
};

[[nodiscard]] PaintBox* dot(Colour colour);
[[nodiscard]] PaintedPressable* pressable(const QString& name, QSizeF logical,
                                          PaintedPressable::Painter paint,
                                          std::function<void()> onTap);
// The icon box of a header or small body: the card's SVG asset, else its glyph.
[[nodiscard]] QWidget* iconBox(const HomeWidget& card, double padding);
// The turning chevron of the design system, under its old name.
using TurningChevron = ::TurningChevron;

// The rotated chevron of a folding row or section.
[[nodiscard]] PaintedPressable* chevron(const QString& name, bool open,
                                        std::function<void()> onTap);

} // namespace TileParts
