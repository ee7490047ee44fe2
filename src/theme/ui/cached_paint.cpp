#include "theme/ui/cached_paint.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

void CachedPaint::paint(QPainter& painter, const QRect& target, const QString& key,
                        const std::function<void(QPainter& into, const QSize& size)>& draw)
{
    if (target.isEmpty()) {
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString fullKey =
        key + QStringLiteral("|%1x%2@%3").arg(target.width()).arg(target.height()).arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(fullKey, &pixmap)) {
        pixmap = QPixmap(target.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        {
            QPainter into(&pixmap);
            draw(into, target.size());
        }
        QPixmapCache::insert(fullKey, pixmap);
    }
    painter.drawPixmap(target.topLeft(), pixmap);
}
