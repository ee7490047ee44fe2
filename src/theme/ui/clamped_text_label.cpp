#include "theme/ui/clamped_text_label.h"

#include "theme/ui/text_lines.h"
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

void ClampedTextLabel::setItalic(bool italic)
{
    m_italic = italic;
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

QStringList ClampedTextLabel::shownLines(int width) const
{
    return lineTexts(wrapTextLines(m_text, currentFont(), width, m_maxLines));
}

QSize ClampedTextLabel::sizeHint() const
{
    const double widest = widestParagraph(m_text, QFontMetricsF(currentFont()));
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
    const double baseline = centredBaseline(box, metrics);
    double y = 0;
    for (const QString& line : shownLines(width())) {
        painter.drawText(QPointF(0, y + baseline), line);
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
