#include "pages/landing/leader/brand_avatar.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/update_thumbnail.h"
#include "theme/zoom_scope.h"
#include "utils/http_access.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

BrandAvatar::BrandAvatar(QString initial, const QString& pictureUrl, QWidget* parent)
    : QWidget(parent)
    , m_initial(std::move(initial))
{
    setAccessibleName(tr("Avatar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!pictureUrl.trimmed().isEmpty()) {
        load(pictureUrl.trimmed());
    }
}

BrandAvatar::~BrandAvatar()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void BrandAvatar::load(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"https" && scheme != u"http") ||
        address.host().isEmpty()) {
        return;
    }
    // The thumbnails' manager: no session headers go to a picture host.
    HttpReply* reply = UpdateThumbnail::download(address, std::chrono::milliseconds(30000));
    if (!reply) {
        return;
    }
    m_reply = reply;
    connect(reply, &HttpReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxBytes) {
            reply->abort();
        }
    });
    connect(reply, &HttpReply::finished, this, [this, reply] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError) {
            image.loadFromData(reply->readAll());
        }
        if (!image.isNull()) {
            setPicture(std::move(image));
        }
    });
}

void BrandAvatar::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    update();
}

QSize BrandAvatar::sizeHint() const
{
    const int side = qRound(kSize * ZoomScope::of(this));
    return {side, side};
}

QString BrandAvatar::initialOf(const QString& name, const QString& fallback)
{
    return name.isEmpty() ? fallback : name.left(1).toUpper();
}

void BrandAvatar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = ZoomScope::of(this);
    const KeldTokens& tokens = AppTheme::tokens(this);
    const QRectF outer(0, 0, width(), height());
    QLinearGradient diagonal(outer.topLeft(), outer.bottomRight());
    diagonal.setColorAt(0, tokens.*kGradientStart);
    diagonal.setColorAt(1, tokens.*kGradientEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(diagonal);
    painter.drawEllipse(outer);
    const QRectF gap = outer.adjusted(3 * scale, 3 * scale, -3 * scale, -3 * scale);
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawEllipse(gap);
    const QRectF inner = gap.adjusted(2 * scale, 2 * scale, -2 * scale, -2 * scale);
    if (!m_picture.isNull()) {
        QPainterPath circle;
        circle.addEllipse(inner);
        painter.setClipPath(circle);
        const QSizeF fitted =
            QSizeF(m_picture.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2),
                            fitted);
        painter.drawImage(target, m_picture);
        return;
    }
    QLinearGradient across(inner.topLeft(), inner.topRight());
    across.setColorAt(0, tokens.*kGradientStart);
    across.setColorAt(1, tokens.*kGradientEnd);
    painter.setBrush(across);
    painter.drawEllipse(inner);
    painter.setPen(tokens.onMedia);
    painter.setFont(TextStyles::avatarLetter.font(scale));
    painter.drawText(inner, Qt::AlignCenter, m_initial);
}

void BrandAvatar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
        updateGeometry();
        update();
    }
}
