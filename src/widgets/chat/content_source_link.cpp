#include "widgets/chat/content_source_link.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

ContentSourceLink::ContentSourceLink(QString name, bool linked, std::function<void()> onOpen,
                                     QWidget* parent)
    : InkTapSurface(parent)
    , m_name(std::move(name))
    , m_linked(linked)
{
    setAccessibleName(m_name);
    setToolTip(m_name);
    setHoverWash(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_linked && onOpen) {
        setCursor(Qt::PointingHandCursor);
        setOnTap(std::move(onOpen));
    }
}

QFont ContentSourceLink::labelFont() const
{
    return ZoomScope::font(
        this, TextStyles::labelMedium.withSize(13).withWeight(AppTheme::isDark(this) ? 500 : 600));
}

QSize ContentSourceLink::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    return {int(std::ceil(metrics.horizontalAdvance(m_name))) + 2,
            int(std::ceil(metrics.height())) + 2};
}

QSize ContentSourceLink::minimumSizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    return {int(std::ceil(metrics.horizontalAdvance(QStringLiteral("Mm…")))), sizeHint().height()};
}

void ContentSourceLink::paintEvent(QPaintEvent* event)
{
    InkTapSurface::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const QColor color = AppTheme::tokens(this).accentInk;
    const QString shown = metrics.elidedText(m_name, Qt::ElideRight, width() - 2);
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(1, baseline), shown);
    if (m_linked) {
        const double y = baseline + metrics.underlinePos() + 0.5;
        painter.setPen(QPen(AppTheme::withOpacity(color, 0.3), ZoomScope::px(this, 1)));
        painter.drawLine(QPointF(1, y), QPointF(1 + metrics.horizontalAdvance(shown), y));
    }
}

void ContentSourceLink::changeEvent(QEvent* event)
{
    InkTapSurface::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        update();
    }
}
