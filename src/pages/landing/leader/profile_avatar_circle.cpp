#include "pages/landing/leader/profile_avatar_circle.h"

#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/update_thumbnail.h"
#include "theme/zoom_scope.h"
#include "utils/http_access.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {
constexpr qint64 kMaxBytes = 5 * 1024 * 1024;
const QString kProfileAsset = QStringLiteral("assets/icons/profile.svg");
} // namespace

ProfileAvatarCircle::ProfileAvatarCircle(const QString& address, QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    if (address.trimmed().isEmpty() || (scheme != u"http" && scheme != u"https") ||
        url.host().isEmpty()) {
        return;
    }
    m_reply = UpdateThumbnail::download(url);
    if (!m_reply) {
        return;
    }
    connect(m_reply, &HttpReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaxBytes && m_reply) {
            m_reply->abort();
        }
    });
    connect(m_reply, &HttpReply::finished, this, [this] {
        HttpReply* reply = m_reply;
        if (!reply) {
            return;
        }
        if (reply->error() == QNetworkReply::NoError) {
            m_image = QImage::fromData(reply->readAll());
        }
        reply->deleteLater();
        update();
    });
}

ProfileAvatarCircle::~ProfileAvatarCircle()
{
    if (m_reply) {
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QSize ProfileAvatarCircle::sizeHint() const
{
    const int s = ZoomScope::pxi(this, kSize);
    return {s, s};
}

void ProfileAvatarCircle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = std::min(width(), height());
    const QRectF box((width() - s) / 2.0 + 0.5, (height() - s) / 2.0 + 0.5, s - 1, s - 1);
    QPainterPath circle;
    circle.addEllipse(box);
    if (!m_image.isNull()) {
        p.save();
        p.setClipPath(circle);
        const QSizeF fitted =
            QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - fitted.width() / 2,
                            box.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height());
        p.drawImage(target, m_image);
        p.restore();
    } else {
        const double inset = ZoomScope::px(this, kAssetInset);
        AssetIconView::paintTinted(p, box.adjusted(inset, inset, -inset, -inset), kProfileAsset,
                                   AppTheme::txtSecondary(this));
    }
    p.setPen(QPen(AppTheme::bdrLight(this), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
}
