#include "theme/ui/cached_paint.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <bit>

QString CachedPaint::keyOf(double value)
{
    return QString::number(std::bit_cast<quint64>(value), 16);
}

void CachedPaint::paint(QPainter& painter, const QRect& target, const QString& key,
                        const std::function<void(QPainter& into, const QSize& size)>& draw)
{
    if (target.isEmpty()) {
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString fullKey = key + u'|' + QString::number(target.width()) + u'x' +
                            QString::number(target.height()) + u'@' + keyOf(ratio);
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
