#include "widgets/remote_image_view.h"

#include "state/media/remote_picture_fetch.h"
#include "theme/app_theme.h"
#include "utils/async_errors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

RemoteImageView::RemoteImageView(const QString& url, double radius, bool placeholder,
                                 bool collapseOnFailure, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_placeholder(placeholder)
    , m_collapseOnFailure(collapseOnFailure)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Picture"));
    if (!url.isEmpty()) {
        load(url);
    }
}

void RemoteImageView::load(QString url)
{
    QPointer<RemoteImageView> self(this);
    AsyncErrors::detach([](QPointer<RemoteImageView> self, QString url) -> QCoro::Task<void> {
        const QImage image = co_await RemotePictureFetch::fetch(QUrl(url));
        if (!self || self->hasImage()) {
            co_return;
        }
        if (image.isNull()) {
            self->m_failed = true;
            if (self->m_collapseOnFailure) {
                self->hide();
            }
            self->update();
            Q_EMIT self->settled(false);
            co_return;
        }
        self->setImage(image);
    }(self, std::move(url)));
}

void RemoteImageView::setImage(const QImage& image)
{
    m_image = image;
    m_failed = image.isNull();
    update();
    Q_EMIT settled(!m_failed);
}

void RemoteImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    if (m_image.isNull()) {
        if (m_placeholder) {
            painter.fillRect(rect(), AppTheme::warmSurfaceMutedClr(this));
        }
        return;
    }
    // Crop to fill: scale to cover the box, centred.
    const QSizeF box = size();
    const QSizeF picture = m_image.size();
    const double scale = qMax(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF drawn = picture * scale;
    const QRectF target((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    painter.drawImage(target, m_image);
}
