#include "theme/ui/update_thumbnail.h"

#include "utils/http_access.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QCache>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDisc = 28;
constexpr double kDiscOpacity = 0.45;
constexpr double kPlaySize = 15;
constexpr double kBrokenSize = 20;
// A kept picture covers at most this many times the box (room for zoom and dense screens).
constexpr double kKeptScale = 3;

// Pictures loaded so far by address, reduced to cover kKeptScale boxes; the cost is in KiB.
QCache<QString, QImage>& keptPictures()
{
    static QCache<QString, QImage> pictures(24 * 1024);
    return pictures;
}

QImage reducedForKeeping(const QImage& image)
{
    const QSize cover(int(UpdateThumbnail::kWidth * kKeptScale),
                      int(UpdateThumbnail::kHeight * kKeptScale));
    if (image.width() <= cover.width() * 2 && image.height() <= cover.height() * 2) {
        return image;
    }
    return image.scaled(cover, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}
} // namespace

HttpReply* UpdateThumbnail::download(const QUrl& address, std::chrono::milliseconds timeout)
{
    static LazyHttpAccess network(nullptr, QNetworkRequest::NoLessSafeRedirectPolicy);
    try {
        return network.get().send({.url = address, .transferTimeout = timeout});
    } catch (const std::exception& failure) {
        qWarning("[UpdateThumbnail] %s", failure.what());
        return nullptr;
    }
}

UpdateThumbnail::UpdateThumbnail(const QString& url, bool isVideo, QWidget* parent, Look look)
    : QWidget(parent)
    , m_url(url)
    , m_isVideo(isVideo && look == Look::card)
    , m_look(look)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(look == Look::card ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  QSizePolicy::Fixed);
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"https" && scheme != u"http") ||
        address.host().isEmpty()) {
        m_phase = Phase::failed;
        applyLook();
        return;
    }
    // The kept pictures are reduced for the card's box: the page's picture loads its own.
    if (const QImage* kept = look == Look::card ? keptPictures().object(m_url) : nullptr) {
        m_image = *kept;
        m_phase = Phase::shown;
        return;
    }
    HttpReply* reply = download(address, std::chrono::milliseconds(30000));
    if (!reply) {
        m_phase = Phase::failed;
        applyLook();
        return;
    }
    m_reply = reply;
    connect(reply, &HttpReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received > kMaxBytes) {
            reply->abort();
        }
    });
    connect(reply, &HttpReply::finished, this, [this, reply] { finish(reply); });
}

UpdateThumbnail::~UpdateThumbnail()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void UpdateThumbnail::finish(HttpReply* reply)
{
    reply->deleteLater();
    QImage image;
    if (reply->error() == QNetworkReply::NoError) {
        image.loadFromData(reply->readAll());
    }
    if (!image.isNull()) {
        const QImage reduced = reducedForKeeping(image);
        keptPictures().insert(m_url, new QImage(reduced),
                              int(std::max<qsizetype>(1, reduced.sizeInBytes() / 1024)));
        if (m_look == Look::card) {
            image = reduced;
        }
    }
    setImageForTest(image);
}

void UpdateThumbnail::setImageForTest(const QImage& image)
{
    m_image = image;
    m_phase = image.isNull() ? Phase::failed : Phase::shown;
    m_paintedFor.clear();
    applyLook();
    update();
}

void UpdateThumbnail::applyLook()
{
    if (m_look == Look::picture && m_phase == Phase::failed) {
        hide();
    }
}

QSize UpdateThumbnail::sizeHint() const
{
    if (m_look == Look::picture) {
        return {ZoomScope::pxi(this, kWidth), ZoomScope::pxi(this, kPictureHeight)};
    }
    return {ZoomScope::pxi(this, kWidth), ZoomScope::pxi(this, kHeight)};
}

void UpdateThumbnail::paintEvent(QPaintEvent*)
{
    // The box depends only on its size, the screen's density, the phase and the theme's two
    // colours: it is painted into a pixmap once and copied after that.
    const qreal ratio = devicePixelRatioF();
    const QColor fill = AppTheme::bgSecondary(this);
    const QColor glyph = AppTheme::txtSecondary(this);
    QByteArray key;
    key.reserve(48);
    key.append(QByteArray::number(width()))
        .append('x')
        .append(QByteArray::number(height()))
        .append('@')
        .append(QByteArray::number(ratio))
        .append(char('0' + int(m_phase)))
        .append(QByteArray::number(fill.rgba()))
        .append(QByteArray::number(glyph.rgba()));
    if (key != m_paintedFor) {
        const QSize device(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
        m_painted = QPixmap(device);
        m_painted.setDevicePixelRatio(ratio);
        m_painted.fill(Qt::transparent);
        QPainter cache(&m_painted);
        paintBox(cache, QRectF(0, 0, width(), height()));
        cache.end();
        m_paintedFor = key;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_painted);
}

void UpdateThumbnail::paintBox(QPainter& p, const QRectF& box)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = m_look == Look::picture ? kPictureRadius : kRadius;
    const QPainterPath clip = roundedRectPath(box, CornerRadii::all(ZoomScope::px(this, radius)));
    p.setClipPath(clip);
    p.fillRect(box, AppTheme::bgSecondary(this));
    if (m_phase == Phase::shown) {
        // Cover: scaled to fill the box, the overflow cut evenly on both sides.
        const QSizeF scaled =
            QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - scaled.width() / 2,
                            box.center().y() - scaled.height() / 2, scaled.width(),
                            scaled.height());
        p.drawImage(target, m_image);
    } else if (m_phase == Phase::failed && m_look == Look::card) {
        const double s = ZoomScope::px(this, kBrokenSize);
        AppIcons::paint(p, QRectF(box.center().x() - s / 2, box.center().y() - s / 2, s, s),
                        AppIcons::image, AppTheme::txtSecondary(this));
    }
    if (m_isVideo) {
        const double d = ZoomScope::px(this, kDisc);
        const QRectF disc(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::withOpacity(KeldPalette::black, kDiscOpacity));
        p.drawEllipse(disc);
        const double s = ZoomScope::px(this, kPlaySize);
        AppIcons::paint(p, QRectF(box.center().x() - s / 2, box.center().y() - s / 2, s, s),
                        AppIcons::play, QColor::fromRgba(KeldPalette::white));
    }
}

void UpdateThumbnail::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
