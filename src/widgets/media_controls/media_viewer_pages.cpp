#include "widgets/media_controls/media_viewer_pages.h"

#include "services/net/remote_image_loader.h"
#include "state/media/media_opening.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

namespace MediaViewerLook {

constexpr double kBrokenIcon = 48;
constexpr double kPlayCircle = 56;
constexpr double kPlayIcon = 28;
constexpr int kPlayAlpha = 102;
constexpr int kFailedPosterHeight = 240;
constexpr double kMaxZoom = 4;
constexpr int kOpenGap = 16;

QColor white(const QWidget* context)
{
    return AppTheme::tokens(context).onMedia;
}

} // namespace MediaViewerLook

MediaPicture::MediaPicture(QString url, bool poster, QWidget* parent)
    : QWidget(parent)
    , m_poster(poster)
{
    setObjectName(poster ? QStringLiteral("mediaPoster") : QStringLiteral("mediaPicture"));
    setAccessibleName(poster ? QStringLiteral("Video preview, tap to play")
                             : QStringLiteral("Media preview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_spinner = new IndeterminateSpinner(28, 3, this);
    m_spinner->setColor(MediaViewerLook::white(this));
    if (url.isEmpty()) {
        m_spinner->hide();
        m_state = State::failed;
        QMetaObject::invokeMethod(
            this, [this] { settle(false); }, Qt::QueuedConnection);
        return;
    }
    load(std::move(url));
}

void MediaPicture::load(QString url)
{
    AsyncErrors::detach([](QPointer<MediaPicture> self, QUrl address) -> QCoro::Task<void> {
        try {
            QImage image = co_await RemoteImageLoader::load(address);
            if (!self) {
                co_return;
            }
            self->m_image = std::move(image);
            self->settle(true);
        } catch (const std::exception& error) {
            qCDebug(lcUi, "[MediaViewer] picture failed: %s", error.what());
            if (self) {
                self->settle(false);
            }
        }
    }(QPointer<MediaPicture>(this), QUrl(url)));
}

void MediaPicture::setImage(const QImage& image)
{
    m_image = image;
    settle(!image.isNull());
}

void MediaPicture::settle(bool loaded)
{
    m_state = loaded ? State::loaded : State::failed;
    m_spinner->hide();
    if (m_poster && !loaded) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(MediaViewerLook::kFailedPosterHeight);
    }
    update();
    Q_EMIT settled(loaded);
}

QRectF MediaPicture::pictureRect() const
{
    if (m_image.isNull()) {
        return {};
    }
    const QSizeF fitted =
        QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_zoom;
    const QPointF centre = QRectF(rect()).center() + m_pan;
    return {centre.x() - fitted.width() / 2, centre.y() - fitted.height() / 2, fitted.width(),
            fitted.height()};
}

void MediaPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    if (m_state == State::failed) {
        const double icon = MediaViewerLook::kBrokenIcon;
        AppIcons::paint(painter, QRectF(centre.x() - icon / 2, centre.y() - icon / 2, icon, icon),
                        AppIcons::image,
                        AppTheme::withAlpha(AppTheme::tokens(this).onMedia.rgba(), m_brokenAlpha));
        return;
    }
    if (m_state == State::loaded) {
        painter.drawImage(pictureRect(), m_image);
    }
    if (m_poster && m_state == State::loaded) {
        const QPointF mid = pictureRect().center();
        const double d = MediaViewerLook::kPlayCircle;
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withAlpha(AppTheme::tokens(this).mediaShade.rgba(),
                                             MediaViewerLook::kPlayAlpha));
        painter.drawEllipse(QRectF(mid.x() - d / 2, mid.y() - d / 2, d, d));
        const double icon = MediaViewerLook::kPlayIcon;
        AppIcons::paint(painter, QRectF(mid.x() - icon / 2, mid.y() - icon / 2, icon, icon),
                        AppIcons::play, MediaViewerLook::white(this));
    }
}

void MediaPicture::resizeEvent(QResizeEvent*)
{
    const QSize box = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - box.width()) / 2, (height() - box.height()) / 2, box.width(),
                           box.height());
}

void MediaPicture::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 1.0, MediaViewerLook::kMaxZoom);
    if (m_zoom == 1) {
        m_pan = {};
    }
    update();
}

void MediaPicture::wheelEvent(QWheelEvent* event)
{
    if (m_poster || m_state != State::loaded || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
    event->accept();
}

void MediaPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_poster || m_state != State::loaded) {
        event->ignore();
        return;
    }
    setZoom(m_zoom > 1 ? 1 : 2);
}

void MediaPicture::mousePressEvent(QMouseEvent* event)
{
    if (m_zoom <= 1 || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragFrom = event->position() - m_pan;
}

void MediaPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragFrom) {
        event->ignore();
        return;
    }
    m_pan = event->position() - *m_dragFrom;
    update();
}

void MediaPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragFrom) {
        event->ignore();
        return;
    }
    m_dragFrom.reset();
}

MediaImagePage::MediaImagePage(const QString& url, QWidget* parent)
    : QWidget(parent)
    , m_picture(new MediaPicture(url, false, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_picture);
}

MediaVideoPage::MediaVideoPage(const QString& posterUrl, QString videoUrl, QWidget* parent)
    : QWidget(parent)
    , m_poster(new MediaPicture(posterUrl, true, this))
{
    setAccessibleName(QStringLiteral("Video preview, tap to play"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(MediaViewerLook::kOpenGap);
    column->addStretch(0);
    column->addWidget(m_poster, 1);
    m_open =
        new QPushButton(AppIcons::icon(AppIcons::externalLink, MediaViewerLook::white(this), 18),
                        QStringLiteral("Open video"), this);
    m_open->setObjectName(QStringLiteral("mediaViewerOpenVideo"));
    m_open->setFlat(true);
    m_open->setCursor(Qt::PointingHandCursor);
    m_open->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; border: none; padding: 8px 12px; font-size: 14px; }"));
    QObject::connect(m_open, &QPushButton::clicked, m_open,
                     [url = std::move(videoUrl)] { MediaOpening::openVideoOutside(url); });
    column->addWidget(m_open, 0, Qt::AlignHCenter);
    column->addStretch(0);
}
