#include "theme/ui/shell/sidebar_list_row.h"

#include "theme/app_theme.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

void SidebarListRow::paintFocusRing(QPainter& painter, const QRectF& box, double radius) const
{
    const double width = ZoomScope::px(this, 2);
    painter.save();
    painter.setPen(QPen(AppTheme::color(AppTheme::accent), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRectPath(box.adjusted(width / 2, width / 2, -width / 2, -width / 2),
                                     CornerRadii::all(std::max(0.0, radius - width / 2))));
    painter.restore();
}

void SidebarListRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        Q_EMIT stepRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    ElegantPressable::keyPressEvent(event);
}
