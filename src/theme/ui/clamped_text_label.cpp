#include "theme/ui/clamped_text_label.h"

#include "theme/ui/text_lines.h"
#include "theme/ui/text_measure.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

ClampedTextLabel::ClampedTextLabel(const QString& text, const TextStyle& style,
                                   ColorSource colorSource, std::optional<int> maxLines,
                                   QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
    , m_colorSource(std::move(colorSource))
    , m_maxLines(maxLines)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedTextLabel::setText(const QString& text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    setAccessibleName(text);
    m_wrappedWidth = -1;
    m_widest = -1;
    updateGeometry();
    update();
}

void ClampedTextLabel::setColorSource(ColorSource colorSource)
{
    m_colorSource = std::move(colorSource);
    update();
}

void ClampedTextLabel::setItalic(bool italic)
{
    m_italic = italic;
    m_wrappedWidth = -1;
    m_widest = -1;
    updateGeometry();
    update();
}

QColor ClampedTextLabel::textColor() const
{
    return m_colorSource ? m_colorSource(this) : palette().color(QPalette::WindowText);
}

QFont ClampedTextLabel::currentFont() const
{
    QFont font = ZoomScope::font(this, m_style);
    font.setItalic(m_italic);
    return font;
}

double ClampedTextLabel::lineHeight() const
{
    return m_style.lineHeight(ZoomScope::of(this));
}

const QStringList& ClampedTextLabel::linesAt(const QFont& font, int width) const
{
    if (width != m_wrappedWidth || font != m_wrappedFont) {
        m_wrapped = lineTexts(wrapTextLines(m_text, font, width, m_maxLines));
        m_shaped.clear();
        m_wrappedFont = font;
        m_wrappedWidth = width;
    }
    return m_wrapped;
}

QStringList ClampedTextLabel::shownLines(int width) const
{
    return linesAt(currentFont(), width);
}

QSize ClampedTextLabel::sizeHint() const
{
    const QFont font = currentFont();
    if (m_widest < 0 || font != m_measuredFont) {
        m_widest = cachedWidestParagraph(m_text, font);
        m_measuredFont = font;
    }
    const double widest = m_widest;
    // Slack for the letter spacing counted after the last glyph.
    const int width =
        int(std::ceil(widest + std::abs(m_style.letterSpacing * ZoomScope::of(this)))) + 1;
    return {width, heightForWidth(width)};
}

QSize ClampedTextLabel::minimumSizeHint() const
{
    return {0, int(std::ceil(lineHeight()))};
}

int ClampedTextLabel::heightForWidth(int width) const
{
    return int(std::ceil(lineHeight() * std::max<qsizetype>(1, shownLines(width).size())));
}

void ClampedTextLabel::paintEvent(QPaintEvent*)
{
    if (m_text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = currentFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(textColor());
    const double box = lineHeight();
    // A static text is placed by the top of its line: the baseline less the font's ascent.
    const double top = centredBaseline(box, metrics) - metrics.ascent();
    const QStringList& lines = linesAt(font, width());
    if (m_shaped.isEmpty()) {
        m_shaped.reserve(lines.size());
        for (const QString& line : lines) {
            m_shaped.append(cachedShapedLine(line, font));
        }
    }
    double y = 0;
    for (const QStaticText& line : std::as_const(m_shaped)) {
        painter.drawStaticText(QPointF(0, y + top), line);
        y += box;
    }
}

void ClampedTextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
