#include "widgets/home_v2/adaptive_widget_skeleton.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

AdaptiveWidgetSkeleton::AdaptiveWidgetSkeleton(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(ZoomScope::pxi(this, 8 + 16 + 36 + 12 + 14 + 4 + 14 + 16 + 8));
    setAccessibleName(QStringLiteral("Loading"));
}

QSize AdaptiveWidgetSkeleton::sizeHint() const
{
    return {ZoomScope::pxi(this, 360), height()};
}

void AdaptiveWidgetSkeleton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto px = [this](double v) { return ZoomScope::px(this, v); };
    const QRectF card = QRectF(rect()).adjusted(px(16), px(8), -px(16), -px(8));
    QColor border = AppTheme::bdrNeutral(this);
    border.setAlphaF(border.alphaF() * 0.3);
    painter.setPen(QPen(border, px(0.5)));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(card, px(16), px(16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::shimmerBg(this));
    const QPointF o = card.topLeft() + QPointF(px(16), px(16));
    const double inner = card.width() - px(32);
    painter.drawRoundedRect(QRectF(o.x(), o.y(), px(36), px(36)), px(8), px(8));
    const double textLeft = o.x() + px(48);
    painter.drawRoundedRect(
        QRectF(textLeft, o.y() + px(1), std::min(px(150), inner - px(48)), px(16)), px(4), px(4));
    painter.drawRoundedRect(
        QRectF(textLeft, o.y() + px(21), std::min(px(100), inner - px(48)), px(14)), px(4), px(4));
    const double y = o.y() + px(36 + 12);
    painter.drawRoundedRect(QRectF(o.x(), y, inner, px(14)), px(4), px(4));
    painter.drawRoundedRect(QRectF(o.x(), y + px(18), std::min(px(200), inner), px(14)), px(4),
                            px(4));
}
