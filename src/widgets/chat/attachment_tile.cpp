#include "widgets/chat/attachment_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/attachment_tile_remove_button.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <cmath>

namespace {

constexpr double kCompactSide = 56;
constexpr double kLargeSide = 72;
// Room around the tile for the remove button that stands partly outside it.
constexpr double kOverhang = 6;

QColor typeColor(const KeldTokens& tokens, AttachmentFileType type)
{
    switch (type) {
    case AttachmentFileType::Image:
        return tokens.attachmentImageMark;
    case AttachmentFileType::Video:
        return tokens.attachmentVideoMark;
    case AttachmentFileType::Audio:
        return tokens.attachmentAudioMark;
    case AttachmentFileType::Document:
        break;
    }
    return tokens.attachmentFileMark;
}

QString stateText(const Attachment& a)
{
    switch (a.uploadStatus()) {
    case UploadStatus::Pending:
    case UploadStatus::Uploading:
        return AttachmentTile::tr("uploading");
    case UploadStatus::Error:
        return AttachmentTile::tr("upload failed");
    case UploadStatus::Duplicate:
        return AttachmentTile::tr("already on file");
    case UploadStatus::Success:
        break;
    }
    return AttachmentTile::tr("ready");
}

} // namespace

AttachmentTile::AttachmentTile(Look look, Attachment attachment, std::function<void()> onRemove,
                               std::function<void()> onTap, QWidget* parent)
    : DesignButton(parent)
    , m_look(look)
    , m_attachment(std::move(attachment))
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("AttachmentTile"));
    m_remove =
        new AttachmentTileRemoveButton(look == Look::compact ? 18 : 22, std::move(onRemove), this);
    setPressedCallback([this] {
        if (m_attachment.uploadStatus() == UploadStatus::Duplicate && m_onTap) {
            const auto onTap = m_onTap;
            onTap();
        }
    });
    setFixedSize(sizeHint());
    loadPicture();
    syncState();
}

void AttachmentTile::setAttachment(Attachment attachment)
{
    m_attachment = std::move(attachment);
    loadPicture();
    syncState();
    update();
}

double AttachmentTile::tileSize() const
{
    return m_look == Look::compact ? kCompactSide : kLargeSide;
}

QSize AttachmentTile::sizeHint() const
{
    const int side = ZoomScope::pxi(this, tileSize() + kOverhang);
    return {side, side};
}

void AttachmentTile::applyMetrics()
{
    setFixedSize(sizeHint());
}

void AttachmentTile::resizeEvent(QResizeEvent* event)
{
    DesignButton::resizeEvent(event);
    m_remove->move(width() - m_remove->width(), 0);
}

bool AttachmentTile::isImage() const
{
    return m_look == Look::compact ? m_attachment.mimeType().startsWith(QLatin1String("image/"))
                                   : m_attachment.fileType() == AttachmentFileType::Image;
}

void AttachmentTile::loadPicture()
{
    const QString path = isImage() ? m_attachment.localPath().value_or(QString()) : QString();
    if (path == m_pictureFor) {
        return;
    }
    m_pictureFor = path;
    m_picture = {};
    if (path.isEmpty()) {
        return;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const int want = int(std::ceil(tileSize() * 2));
    if (full.isValid() && (full.width() > want || full.height() > want)) {
        reader.setScaledSize(full.scaled(want, want, Qt::KeepAspectRatioByExpanding));
    }
    m_picture = reader.read();
}

void AttachmentTile::syncState()
{
    const bool uploading = m_attachment.uploadStatus() == UploadStatus::Uploading ||
                           m_attachment.uploadStatus() == UploadStatus::Pending;
    const bool spin = m_look == Look::large && uploading && m_attachment.uploadProgress() < 1;
    m_spin.setRunning(this, spin);
    setAccessibleName(tr("%1, %2").arg(m_attachment.fileName(), stateText(m_attachment)));
    m_remove->setAccessibleName(tr("Remove %1").arg(m_attachment.fileName()));
    m_remove->setToolTip(tr("Remove"));
    setToolTip(m_attachment.uploadStatus() == UploadStatus::Error
                   ? m_attachment.errorMessage().value_or(m_attachment.fileName())
                   : m_attachment.fileName());
}

QString AttachmentTile::extensionLabel(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? fileName : fileName.mid(dot + 1)).toUpper();
}

QString AttachmentTile::label() const
{
    if (showsPicture()) {
        return {};
    }
    return m_look == Look::compact ? extensionLabel(m_attachment.fileName())
                                   : m_attachment.extension().toUpper();
}

void AttachmentTile::timerEvent(QTimerEvent* event)
{
    if (m_spin.tick(event)) {
        update();
        return;
    }
    DesignButton::timerEvent(event);
}

void AttachmentTile::paintRing(QPainter& painter, const QRectF& box,
                               std::optional<double> fraction) const
{
    const QColor onMedia = AppTheme::tokens(this).onMedia;
    QPen pen(onMedia, std::max(2.0, box.width() * 0.1));
    pen.setCapStyle(Qt::RoundCap);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppTheme::withAlpha(onMedia.rgba(), 70), pen.widthF()));
    painter.drawEllipse(box);
    painter.setPen(pen);
    if (fraction) {
        painter.drawArc(box, 90 * 16, -int(std::clamp(*fraction, 0.0, 1.0) * 360 * 16));
    } else {
        painter.drawArc(box, int(-m_spin.angle() * 16), 100 * 16);
    }
}

void AttachmentTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double side = ZoomScope::px(this, tileSize());
    const double over = ZoomScope::px(this, kOverhang);
    const QRectF box(0.5, over - 0.5, side, side);
    const double radius = ZoomScope::px(this, m_look == Look::compact ? 10 : 12);
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    const UploadStatus status = m_attachment.uploadStatus();
    const bool uploading = status == UploadStatus::Uploading || status == UploadStatus::Pending;
    const KeldTokens& tokens = AppTheme::tokens(this);

    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(box, AppTheme::bgSecondary(this));
    if (showsPicture()) {
        const QSizeF scaled =
            QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - scaled.width() / 2,
                            box.center().y() - scaled.height() / 2, scaled.width(),
                            scaled.height());
        painter.drawImage(target, m_picture);
    } else {
        QFont font = ZoomScope::font(this, AppTheme::labelSmall);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        const QString text = label();
        if (m_look == Look::large) {
            const double icon = side * 0.36;
            const QRectF iconBox(box.center().x() - icon / 2, box.top() + side * 0.2, icon, icon);
            AppIcons::paint(painter, iconBox,
                            m_attachment.fileType() == AttachmentFileType::Image
                                ? AppIcons::image
                                : AppIcons::fileText,
                            typeColor(AppTheme::tokens(this), m_attachment.fileType()));
            const QRectF textBox(box.left() + 4, iconBox.bottom() + 4, box.width() - 8,
                                 QFontMetricsF(font).height());
            painter.setPen(AppTheme::txtSecondary(this));
            painter.drawText(textBox, Qt::AlignCenter,
                             QFontMetricsF(font).elidedText(text, Qt::ElideRight, textBox.width()));
        } else if (status != UploadStatus::Error && status != UploadStatus::Duplicate) {
            // A failed or duplicate file shows its mark alone.
            painter.setPen(AppTheme::txtSecondary(this));
            const QRectF textBox = box.adjusted(4, 0, -4, 0);
            painter.drawText(textBox, Qt::AlignCenter,
                             QFontMetricsF(font).elidedText(text, Qt::ElideRight, textBox.width()));
        }
    }

    if (m_look == Look::compact) {
        if (status == UploadStatus::Error || status == UploadStatus::Duplicate) {
            painter.fillRect(box, AppTheme::withAlpha(tokens.mediaShade.rgba(),
                                                      status == UploadStatus::Error ? 70 : 40));
            const double icon = side * 0.42;
            AppIcons::paint(
                painter,
                QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon),
                status == UploadStatus::Error ? AppIcons::circleExclamationPoint
                                              : AppIcons::fileText,
                status == UploadStatus::Error ? tokens.statusDanger : tokens.onMedia);
        } else if (uploading && isImage()) {
            painter.fillRect(box, AppTheme::withAlpha(tokens.mediaShade.rgba(), 90));
            const double ring = side * 0.42;
            paintRing(painter,
                      QRectF(box.center().x() - ring / 2, box.center().y() - ring / 2, ring, ring),
                      m_attachment.uploadProgress() / 100.0);
        }
    } else {
        if (uploading) {
            painter.fillRect(box, AppTheme::withAlpha(tokens.mediaShade.rgba(), 128));
            const double ring = side * 0.38;
            const int progress = m_attachment.uploadProgress();
            paintRing(painter,
                      QRectF(box.center().x() - ring / 2, box.center().y() - ring / 2, ring, ring),
                      progress < 1 ? std::nullopt : std::optional<double>(progress / 100.0));
        } else if (status == UploadStatus::Error || status == UploadStatus::Duplicate) {
            const double h = side * 0.26;
            const QRectF badge(box.left(), box.bottom() - h, box.width(), h);
            painter.fillRect(badge,
                             status == UploadStatus::Error ? tokens.statusDanger : tokens.brand);
            QFont font = ZoomScope::font(this, AppTheme::labelSmall);
            font.setWeight(QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(tokens.onMedia);
            painter.drawText(badge, Qt::AlignCenter,
                             status == UploadStatus::Error ? tr("Failed") : tr("On file"));
        }
    }
    painter.restore();

    QColor border = AppTheme::withOpacity(AppTheme::bdrNeutral(this), 0.6);
    if (m_look == Look::large) {
        border = status == UploadStatus::Error ? AppTheme::withOpacity(tokens.statusDanger, 0.5)
                 : status == UploadStatus::Duplicate ? AppTheme::withOpacity(tokens.brand, 0.5)
                                                     : AppTheme::bdrLight(this);
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(radius), false);
    }
}
