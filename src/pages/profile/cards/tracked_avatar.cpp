#include "pages/profile/cards/tracked_avatar.h"

#include "services/net/remote_image_loader.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/line_icon_view.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

#include <qcorotask.h>

namespace TrackedAvatarParts {
QCoro::Task<void> load(QPointer<TrackedAvatar> avatar, QUrl url, QSize size,
                       std::function<void(QImage)> apply)
{
    try {
        QImage image = co_await RemoteImageLoader::load(std::move(url), size);
        if (avatar) {
            apply(std::move(image));
        }
    } catch (const std::exception&) {
        // The fallback stays.
    }
}
} // namespace TrackedAvatarParts

TrackedAvatar::TrackedAvatar(const QString& url, const QString& title,
                             std::optional<QString> iconAsset, double radius, Style style,
                             QWidget* parent)
    : QWidget(parent)
    , m_asset(std::move(iconAsset))
    , m_radius(radius)
    , m_style(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!title.isEmpty()) {
        m_initial = title.left(1).toUpper();
    } else if (!m_asset) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(
            new LineIconView(AppIcons::user, style == Style::header ? 22 : 18,
                             [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
            0, Qt::AlignCenter);
    }
    if (!url.isEmpty()) {
        fetch(url);
    }
}

void TrackedAvatar::fetch(QString url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!RemoteImageLoader::isAllowed(parsed)) {
        return;
    }
    const int side = int(m_radius * 2 * 2);
    QPointer<TrackedAvatar> self(this);
    AsyncErrors::detach(
        TrackedAvatarParts::load(self, parsed, QSize(side, side), [self](QImage image) {
            if (self) {
                self->m_picture = std::move(image);
                self->update();
            }
        }));
}

QSize TrackedAvatar::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_radius * 2);
    return {side, side};
}

void TrackedAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath circle;
    circle.addEllipse(box);
    if (!m_picture.isNull()) {
        painter.setClipPath(circle);
        painter.drawImage(box, m_picture);
        return;
    }
    const bool header = m_style == Style::header;
    const QColor fill = header ? AppTheme::accentBgTint(this, AppTheme::tokens(this).accent)
                               : AppTheme::bgSecondary(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(circle);
    if (!m_initial.isEmpty()) {
        const QFont font = TextStyles::avatarLetter.withSize(m_radius * 0.8)
                               .withWeight(header ? 700 : 600)
                               .font(ZoomScope::px(this, 1.0));
        painter.setFont(font);
        painter.setPen(header ? AppTheme::tokens(this).accent : AppTheme::txtSecondary(this));
        painter.drawText(box, Qt::AlignCenter, m_initial);
        return;
    }
    const double glyph = ZoomScope::px(this, header ? 22 : 18);
    const QRectF glyphBox(box.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph));
    if (m_asset) {
        AssetIconView::paintTinted(painter, glyphBox, *m_asset, AppTheme::txtSecondary(this));
    }
}
