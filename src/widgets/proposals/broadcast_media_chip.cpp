#include "widgets/proposals/broadcast_media_chip.h"

#include "theme/app_theme.h"
#include "theme/ui/line_icon_view.h"
#include "theme/zoom_scope.h"
#include "widgets/remote_image_view.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kPlayIcon = 14;
// Line-icon font glyphs of the placeholders beyond the shared set.
constexpr AppIcon kVideoIcon{0xE1A5, "video"};
constexpr AppIcon kAudioIcon{0xE122, "music"};
constexpr double kPlayPadding = 4;
constexpr double kPlayCircleOpacity = 0.45;

// The play mark of a video: a white icon on a half-transparent black circle.
class PlayMark final : public QWidget {
public:
    explicit PlayMark(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(QStringLiteral("Video"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const KeldTokens& tokens = AppTheme::tokens(this);
        painter.setBrush(AppTheme::withOpacity(tokens.mediaShade, kPlayCircleOpacity));
        painter.drawEllipse(QRectF(rect()));
        const double z = ZoomScope::of(this);
        const double inset = kPlayPadding * z;
        AppIcons::paint(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                        AppIcons::play, tokens.onMedia);
    }
};

} // namespace

AppIcon BroadcastMediaChip::placeholderIcon(const QString& type)
{
    const QString kind = type.toLower();
    if (kind == u"video") {
        return kVideoIcon;
    }
    if (kind == u"audio" || kind == u"voice") {
        return kAudioIcon;
    }
    if (kind == u"document" || kind == u"doc" || kind == u"pdf") {
        return AppIcons::fileText;
    }
    return AppIcons::image;
}

QString BroadcastMediaChip::pictureUrl(const BroadcastSingleItemMedia& media)
{
    const QString kind = media.type().toLower();
    if (kind != u"image" && kind != u"video") {
        return {};
    }
    if (media.thumbnailUrl() && !media.thumbnailUrl()->isEmpty()) {
        return *media.thumbnailUrl();
    }
    return media.url().value_or(QString());
}

BroadcastMediaChip::BroadcastMediaChip(const BroadcastSingleItemMedia& media, QWidget* parent)
    : QWidget(parent)
    , m_icon(placeholderIcon(media.type()))
    , m_video(media.type().toLower() == u"video")
{
    setObjectName(QStringLiteral("broadcastMediaChip"));
    setAccessibleName(media.name().value_or(media.type()));
    const QString url = pictureUrl(media);
    if (url.isEmpty()) {
        return;
    }
    // Over the placeholder; a picture that fails hides itself, and the placeholder shows.
    m_picture = new RemoteImageView(url, kRadius, false, true, this);
    if (m_video) {
        m_playMark = new PlayMark(this);
        connect(m_picture, &RemoteImageView::settled, this, [this](bool loaded) {
            if (!loaded && m_playMark) {
                m_playMark->hide();
            }
        });
    }
}

bool BroadcastMediaChip::showsPicture() const
{
    return m_picture && !m_picture->hasFailed();
}

bool BroadcastMediaChip::showsPlayMark() const
{
    return m_playMark && showsPicture() && !m_playMark->isHidden();
}

QSize BroadcastMediaChip::sizeHint() const
{
    const int side = qRound(kSize * ZoomScope::of(this));
    return {side, side};
}

void BroadcastMediaChip::resizeEvent(QResizeEvent*)
{
    if (m_picture) {
        m_picture->setGeometry(rect());
    }
    if (m_playMark) {
        const double z = ZoomScope::of(this);
        const int side = qRound((kPlayIcon + 2 * kPlayPadding) * z);
        m_playMark->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
    }
}

void BroadcastMediaChip::paintEvent(QPaintEvent*)
{
    if (showsPicture() && m_picture->hasImage()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double z = ZoomScope::of(this);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius * z, kRadius * z);
    painter.fillPath(path, AppTheme::bgCard(this));
    painter.setPen(AppTheme::bdrLight(this));
    painter.drawPath(path);
    const double side = kPlaceholderIcon * z;
    const QRectF iconRect((width() - side) / 2, (height() - side) / 2, side, side);
    AppIcons::paint(painter, iconRect, m_icon, AppTheme::txtTertiary(this));
}
