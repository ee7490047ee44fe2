#include "theme/ui/clamped_text_label.h"

#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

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
    const QFont font = currentFont();
    const QFontMetricsF metrics(font);
    const double w = std::max(1.0, double(width));
    QStringList lines;
    QString rest;
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs.at(p);
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(w);
            any = true;
            if (m_maxLines && lines.size() + 1 == *m_maxLines) {
                // The last allowed line takes everything left, cut to fit.
                rest = paragraph.mid(line.textStart());
                for (qsizetype q = p + 1; q < paragraphs.size(); ++q) {
                    rest += QLatin1Char(' ') + paragraphs.at(q);
                }
                break;
            }
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (!rest.isNull()) {
            lines.append(metrics.elidedText(rest.trimmed(), Qt::ElideRight, w));
            return lines;
        }
        if (!any) {
            lines.append(QString());
        }
    }
    return lines;
}

QSize ClampedTextLabel::sizeHint() const
{
    const QFontMetricsF metrics(currentFont());
    double widest = 0;
    for (const QString& paragraph : m_text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    }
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
    // The leading of a line box is shared evenly above and below the glyphs.
    const double baseline = (box - (metrics.ascent() + metrics.descent())) / 2.0 + metrics.ascent();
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
