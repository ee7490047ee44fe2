#include "theme/ui/asset_icon_view.h"

#include "theme/provider_icons.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

AssetIconView::AssetIconView(QString asset, double size, ColorSource color, QWidget* parent)
    : QWidget(parent)
    , m_asset(std::move(asset))
    , m_size(size)
    , m_color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor AssetIconView::tint() const
{
    return m_color ? m_color(this) : palette().color(QPalette::WindowText);
}

bool AssetIconView::hasDrawing() const
{
    return !m_asset.isEmpty() && QFile::exists(assetResourcePath(m_asset));
}

void AssetIconView::paintTinted(QPainter& painter, const QRectF& rect, const QString& asset,
                                const QColor& color)
{
    if (!asset.isEmpty()) {
        paintTintedFile(painter, rect, assetResourcePath(asset), color);
    }
}

void AssetIconView::paintTintedFile(QPainter& painter, const QRectF& rect, const QString& path,
                                    const QColor& color)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize device(std::max(1, int(std::ceil(rect.width() * ratio))),
                       std::max(1, int(std::ceil(rect.height() * ratio))));
    // The tinted picture is the same on every paint of one file, colour and size: rendered once
    // and kept (lists paint the same few icons on every frame).
    const QString key = QStringLiteral("asset-icon|%1|%2|%3x%4")
                            .arg(path)
                            .arg(color.rgba(), 0, 16)
                            .arg(device.width())
                            .arg(device.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) {
            return;
        }
        QImage image(device, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(device)));
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), color);
        }
        pixmap = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, pixmap);
    }
    // The kept picture is at device pixels; drawn from its whole area into the box, it lands
    // pixel for pixel without changing the shared copy.
    painter.drawPixmap(rect, pixmap, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
}

QSize AssetIconView::sizeHint() const
{
    const int s = ZoomScope::pxi(this, m_size);
    return {s, s};
}

void AssetIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double s = std::min(width(), height());
    const QRectF box((width() - s) / 2.0, (height() - s) / 2.0, s, s);
    paintTinted(painter, box, m_asset, tint());
}

void AssetIconView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
