#include "widgets/shimmer_text.h"

#include "theme/app_theme.h"
#include "theme/ui/text_lines.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

ShimmerText::ShimmerText(const QString& text, const TextStyle& style, std::optional<QColor> color,
                         int maxLines, bool shimmer, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
    , m_color(std::move(color))
    , m_maxLines(qMax(1, maxLines))
    , m_shimmer(shimmer)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ShimmerText::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

bool ShimmerText::isShimmering() const
{
    return m_controller && m_controller->state() == QAbstractAnimation::Running;
}

QColor ShimmerText::baseColor() const
{
    return m_color ? *m_color : AppTheme::warmTextMutedClr(this);
}

QFont ShimmerText::currentFont() const
{
    return ZoomScope::font(this, m_style);
}

QStringList ShimmerText::shownLines(int width) const
{
    return lineTexts(wrapTextLines(m_text, currentFont(), qMax(1, width), m_maxLines));
}

QSize ShimmerText::sizeHint() const
{
    const QFontMetricsF metrics(currentFont());
    const double line = m_style.lineHeight(ZoomScope::of(this));
    return {static_cast<int>(std::ceil(widestParagraph(m_text, metrics))),
            static_cast<int>(std::ceil(line))};
}

QSize ShimmerText::minimumSizeHint() const
{
    return {0, static_cast<int>(std::ceil(m_style.lineHeight(ZoomScope::of(this))))};
}

int ShimmerText::heightForWidth(int width) const
{
    const double line = m_style.lineHeight(ZoomScope::of(this));
    return static_cast<int>(std::ceil(shownLines(width).size() * line));
}

void ShimmerText::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shimmer) {
        return;
    }
    if (!m_controller) {
        m_controller = new QVariantAnimation(this);
        m_controller->setDuration(kCycleMs);
        m_controller->setStartValue(-0.5);
        m_controller->setEndValue(1.5);
        m_controller->setLoopCount(-1);
        connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_position = v.toDouble();
            update();
        });
    }
    m_controller->start();
}

void ShimmerText::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_controller) {
        m_controller->stop();
    }
}

void ShimmerText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

void ShimmerText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = currentFont();
    painter.setFont(font);
    const QColor base = baseColor();
    const double w = width();
    if (m_shimmer) {
        // The band position v is an alignment (-1 the left edge, +1 the right): the gradient
        // runs from v - 1 to v + 1, one width long, with the faint stop at v; so the band's
        // centre travels from a quarter of the width in to a quarter beyond the right edge.
        const double from = m_position / 2 * w;
        QLinearGradient gradient(from, 0, from + w, 0);
        gradient.setColorAt(0, base);
        gradient.setColorAt(0.5, AppTheme::withOpacity(base, 0.4));
        gradient.setColorAt(1, base);
        painter.setPen(QPen(QBrush(gradient), 1));
    } else {
        painter.setPen(base);
    }
    const QFontMetricsF metrics(font);
    const double line = m_style.lineHeight(ZoomScope::of(this));
    double top = 0;
    for (const QString& text : shownLines(width())) {
        painter.drawText(QPointF(0, top + centredBaseline(line, metrics)), text);
        top += line;
    }
}
