#include "theme/ui/elegant/font_text_label.h"

#include "theme/ui/text_lines.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

FontTextLabel::FontTextLabel(const QString& text, FontSource font, double lineHeight,
                             ColorSource color, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(std::move(font))
    , m_lineHeight(lineHeight)
    , m_color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FontTextLabel::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

void FontTextLabel::setMaxLines(int maxLines)
{
    m_maxLines = maxLines;
    updateGeometry();
    update();
}

void FontTextLabel::setWrap(bool wrap)
{
    m_wrap = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void FontTextLabel::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    updateGeometry();
    update();
}

QColor FontTextLabel::textColor() const
{
    return m_color ? m_color(this) : palette().color(QPalette::WindowText);
}

QFont FontTextLabel::currentFont() const
{
    return m_font ? m_font(this) : font();
}

double FontTextLabel::lineBox() const
{
    const QFont f = currentFont();
    const double size = f.pixelSize() > 0 ? f.pixelSize() : QFontMetricsF(f).height();
    return size * m_lineHeight;
}

QMargins FontTextLabel::scaledPadding() const
{
    const auto px = [this](double v) { return v > 0 ? ZoomScope::pxi(this, v) : 0; };
    return {px(m_padding.left()), px(m_padding.top()), px(m_padding.right()),
            px(m_padding.bottom())};
}

QStringList FontTextLabel::shownLines(int width) const
{
    if (!m_wrap) {
        return m_text.isEmpty() ? QStringList() : m_text.split(QLatin1Char('\n'));
    }
    const QMargins pad = scaledPadding();
    const std::optional<int> limit = m_maxLines > 0 ? std::optional<int>(m_maxLines) : std::nullopt;
    return lineTexts(wrapTextLines(m_text, currentFont(), width - pad.left() - pad.right(), limit));
}

int FontTextLabel::heightForWidth(int width) const
{
    const QMargins pad = scaledPadding();
    const qsizetype count = shownLines(width).size();
    return int(std::ceil(count * lineBox())) + (count > 0 ? pad.top() + pad.bottom() : 0);
}

QSize FontTextLabel::sizeHint() const
{
    const QMargins pad = scaledPadding();
    const double widest = widestParagraph(m_text, QFontMetricsF(currentFont()));
    const int w = int(std::ceil(widest)) + pad.left() + pad.right();
    if (m_wrap) {
        return {w, heightForWidth(w)};
    }
    const qsizetype count = m_text.isEmpty() ? 0 : m_text.count(QLatin1Char('\n')) + 1;
    return {w, int(std::ceil(count * lineBox())) + pad.top() + pad.bottom()};
}

QSize FontTextLabel::minimumSizeHint() const
{
    if (m_wrap) {
        return {0, heightForWidth(std::max(1, width()))};
    }
    return sizeHint();
}

void FontTextLabel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QFont f = currentFont();
    painter.setFont(f);
    painter.setPen(textColor());
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QMargins pad = scaledPadding();
    const double box = lineBox();
    const double baseline = centredBaseline(box, QFontMetricsF(f));
    double y = pad.top();
    for (const QString& line : shownLines(width())) {
        painter.drawText(QPointF(pad.left(), y + baseline), line);
        y += box;
    }
}

void FontTextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
