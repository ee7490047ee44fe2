#include "theme/ui/elegant/font_text_label.h"

#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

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
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    if (!m_wrap) {
        return m_text.isEmpty() ? QStringList() : paragraphs;
    }
    const QFont f = currentFont();
    const QFontMetricsF metrics(f);
    const QMargins pad = scaledPadding();
    const double room = std::max(1, width - pad.left() - pad.right());
    QStringList lines;
    bool clipped = false;
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, f);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            if (m_maxLines > 0 && lines.size() == m_maxLines) {
                clipped = true;
                break;
            }
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        if (clipped) {
            break;
        }
    }
    if (m_maxLines > 0 && lines.size() >= m_maxLines) {
        const qsizetype shownChars = [&] {
            qsizetype n = 0;
            for (const QString& l : std::as_const(lines)) {
                n += l.size();
            }
            return n;
        }();
        const bool more = clipped || shownChars + lines.size() - 1 < m_text.size();
        QString last = lines.last().trimmed();
        if (more) {
            last += QChar(0x2026);
        }
        lines.last() = metrics.elidedText(last, Qt::ElideRight, room);
    }
    return lines;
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
    const QFontMetricsF metrics(currentFont());
    double widest = 0;
    for (const QString& line : m_text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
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
    const QMargins pad = scaledPadding();
    const double box = lineBox();
    double y = pad.top();
    for (const QString& line : shownLines(width())) {
        painter.drawText(QRectF(pad.left(), y, std::max(0, width() - pad.left() - pad.right()) +
                                                  (m_wrap ? 0 : 100000),
                                box),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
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
