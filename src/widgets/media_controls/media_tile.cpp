#include "widgets/media_controls/media_tile.h"

#include "services/net/remote_image_loader.h"
#include "state/media/media_opening.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "widgets/media_controls/media_viewer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>

#include <exception>

namespace MediaTileLook {

constexpr double kIconSize = 20;
constexpr double kOverlay = 32;
constexpr double kPlayIcon = 18;
// 12 % and 40 % of 255.
constexpr int kPlaceholderAlpha = 31;
constexpr int kOverlayAlpha = 102;

} // namespace MediaTileLook

MediaPlaceholder::MediaPlaceholder(double radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
{
    setObjectName(QStringLiteral("mediaPlaceholder"));
    setAccessibleName(QStringLiteral("No media"));
}

void MediaPlaceholder::paintInto(QPainter& painter, const QWidget* context, const QRectF& rect,
                                 double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor mark = AppTheme::tokens(context).mediaPlaceholder;
    painter.setBrush(AppTheme::withAlpha(mark.rgba(), MediaTileLook::kPlaceholderAlpha));
    painter.drawRoundedRect(rect, radius, radius);
    const double icon = MediaTileLook::kIconSize;
    const QRectF iconRect(rect.center().x() - icon / 2, rect.center().y() - icon / 2, icon, icon);
    AppIcons::paint(painter, iconRect, AppIcons::image, mark);
    painter.restore();
}

void MediaPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintInto(painter, this, QRectF(rect()), m_radius);
}

MediaTile::MediaTile(MediaAsset asset, QSize size, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_asset(std::move(asset))
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("mediaTile"));
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(m_asset.type == MediaAssetType::video
                          ? QStringLiteral("Video preview, tap to play")
                          : QStringLiteral("Media preview"));
    load();
}

QString MediaTile::pictureUrlOf(const MediaAsset& asset)
{
    if (asset.type == MediaAssetType::video && asset.thumbnailUrl &&
        !asset.thumbnailUrl->isEmpty()) {
        return *asset.thumbnailUrl;
    }
    return asset.url;
}

void MediaTile::load()
{
    const QString url = pictureUrlOf(m_asset);
    if (url.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT settled(false); }, Qt::QueuedConnection);
        return;
    }
    const QSize pixels = size() * devicePixelRatioF();
    AsyncErrors::detach(
        [](QPointer<MediaTile> self, QUrl address, QSize pixels) -> QCoro::Task<void> {
            bool loaded = false;
            try {
                QImage image = co_await RemoteImageLoader::load(address, pixels);
                if (!self) {
                    co_return;
                }
                self->m_image = std::move(image);
                loaded = true;
                self->update();
            } catch (const std::exception& error) {
                qCDebug(lcUi, "[MediaTile] picture failed: %s", error.what());
            }
            if (self) {
                Q_EMIT self->settled(loaded);
            }
        }(QPointer<MediaTile>(this), QUrl(url), pixels));
}

void MediaTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    if (m_image.isNull()) {
        MediaPlaceholder::paintInto(painter, this, box, kRadius);
    } else {
        QPainterPath clip;
        clip.addRoundedRect(box, kRadius, kRadius);
        painter.setClipPath(clip);
        const QSizeF cover =
            QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - cover.width() / 2,
                            box.center().y() - cover.height() / 2, cover.width(), cover.height());
        painter.drawImage(target, m_image);
        painter.setClipping(false);
    }
    if (hasPlayOverlay()) {
        const double d = MediaTileLook::kOverlay;
        const QRectF circle(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withAlpha(AppTheme::tokens(this).mediaShade.rgba(),
                                             MediaTileLook::kOverlayAlpha));
        painter.drawEllipse(circle);
        const double icon = MediaTileLook::kPlayIcon;
        const QRectF iconRect(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon);
        AppIcons::paint(painter, iconRect, AppIcons::play, AppTheme::tokens(this).onMedia);
    }
    if (hasFocus()) {
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);
    }
}

void MediaTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap) {
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MediaTile::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

MediaCarousel::MediaCarousel(QList<MediaAsset> assets, QWidget* parent)
    : QScrollArea(parent)
    , m_assets(std::move(assets))
{
    setObjectName(QStringLiteral("mediaCarousel"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_assets.isEmpty()) {
        setFixedHeight(0);
        hide();
        return;
    }
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    for (int i = 0; i < m_assets.size(); ++i) {
        row->addWidget(
            new MediaTile(m_assets.at(i), QSize(kTile, kTile), [this, i] { tapped(i); }));
    }
    strip->setFixedSize(int(m_assets.size()) * kTile + (int(m_assets.size()) - 1) * kGap, kTile);
    setWidget(strip);
    setFixedHeight(kTile);
}

QSize MediaCarousel::sizeHint() const
{
    if (m_assets.isEmpty()) {
        return {0, 0};
    }
    return widget() ? widget()->size() : QSize(0, kTile);
}

QSize MediaCarousel::minimumSizeHint() const
{
    return m_assets.isEmpty() ? QSize(0, 0) : QSize(kTile, kTile);
}

QList<MediaTile*> MediaCarousel::tiles() const
{
    return widget() ? widget()->findChildren<MediaTile*>() : QList<MediaTile*>();
}

void MediaCarousel::tapped(int index)
{
    const MediaAsset& asset = m_assets.at(index);
    if (asset.type == MediaAssetType::video) {
        MediaOpening::openVideoOutside(asset.url);
        return;
    }
    MediaViewer::open(this, m_assets, index);
}
