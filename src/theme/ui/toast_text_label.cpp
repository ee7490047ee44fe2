#include "theme/ui/toast_text_label.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

ToastTextLabel::ToastTextLabel(const QString& text, const TextStyle& style, ColorRole color,
                               int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
    , m_color(color)
    , m_maxLines(std::max(1, maxLines))
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont ToastTextLabel::currentFont() const
{
    return ZoomScope::font(this, m_style);
}

double ToastTextLabel::lineHeight() const
{
    return m_style.lineHeight(ZoomScope::of(this));
}

QStringList ToastTextLabel::shownLines(int width) const
{
    const double available = std::max(1, width < 0 ? this->width() : width);
    const QFont font = currentFont();
    // Explicit line breaks in the text count as spaces: a toast shows running text.
    QString text = m_text.simplified();
    QStringList lines;
    if (text.isEmpty()) {
        return lines;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(available);
        if (lines.size() == m_maxLines - 1) {
            // The last line allowed takes the rest of the text, cut to fit.
            const QString rest = text.mid(line.textStart());
            const QFontMetricsF metrics(font);
            lines.append(metrics.elidedText(rest, Qt::ElideRight, available));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int ToastTextLabel::naturalWidth() const
{
    const QFontMetricsF metrics(currentFont());
    return int(std::ceil(metrics.horizontalAdvance(m_text.simplified())));
}

int ToastTextLabel::heightForWidth(int width) const
{
    const auto lines = std::max<qsizetype>(1, shownLines(width).size());
    return int(std::ceil(lines * lineHeight()));
}

QSize ToastTextLabel::sizeHint() const
{
    return {naturalWidth(), int(std::ceil(lineHeight()))};
}

QSize ToastTextLabel::minimumSizeHint() const
{
    return {0, int(std::ceil(lineHeight()))};
}

void ToastTextLabel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = currentFont();
    painter.setFont(font);
    painter.setPen(roleColor(AppTheme::tokens(this), m_color));
    const QFontMetricsF metrics(font);
    const double line = lineHeight();
    // Half the extra leading above and below each line, as the line height prescribes.
    const double baseline = (line - metrics.height()) / 2.0 + metrics.ascent();
    double y = 0;
    for (const QString& text : shownLines()) {
        painter.drawText(QPointF(0, std::round(y + baseline)), text);
        y += line;
    }
}

void ToastTextLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}
