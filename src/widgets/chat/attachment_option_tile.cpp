#include "widgets/chat/attachment_option_tile.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

namespace {

constexpr double kHeight = 60;
constexpr double kIconBox = 40;

} // namespace

AttachmentOptionTile::AttachmentOptionTile(AppIcon icon, QString title, QString subtitle,
                                           std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
    , m_icon(icon)
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
{
    setObjectName(QStringLiteral("AttachmentOption"));
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    setPressedCallback(std::move(onPressed));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize AttachmentOptionTile::sizeHint() const
{
    return {ZoomScope::pxi(this, 320), ZoomScope::pxi(this, kHeight)};
}

void AttachmentOptionTile::applyMetrics()
{
    updateGeometry();
}

void AttachmentOptionTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = ZoomScope::px(this, 12);
    if (isHovered() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, isDown() ? 0.08 : 0.05));
        painter.drawRoundedRect(box, radius, radius);
    }
    const double pad = ZoomScope::px(this, 10);
    const double side = ZoomScope::px(this, kIconBox);
    const QRectF iconBox(box.left() + pad, box.center().y() - side / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::tokens(this).attachOptionTint);
    painter.drawRoundedRect(iconBox, radius * 0.8, radius * 0.8);
    const double glyph = side * 0.5;
    AppIcons::paint(
        painter,
        QRectF(iconBox.center().x() - glyph / 2, iconBox.center().y() - glyph / 2, glyph, glyph),
        m_icon, AppTheme::tokens(this).attachOptionGlyph);
    const double textLeft = iconBox.right() + pad * 1.4;
    const QFont titleFont = ZoomScope::font(this, AppTheme::bodyMedium);
    QFont strong = titleFont;
    strong.setWeight(QFont::DemiBold);
    const QFont subFont = ZoomScope::font(this, AppTheme::labelSmall);
    const double titleH = QFontMetricsF(strong).height();
    const double subH = QFontMetricsF(subFont).height();
    const double top = box.center().y() - (titleH + subH) / 2;
    const double width = box.right() - pad - textLeft;
    painter.setFont(strong);
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(QRectF(textLeft, top, width, titleH), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(strong).elidedText(m_title, Qt::ElideRight, width));
    painter.setFont(subFont);
    painter.setPen(AppTheme::txtSecondary(this));
    painter.drawText(QRectF(textLeft, top + titleH, width, subH), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(subFont).elidedText(m_subtitle, Qt::ElideRight, width));
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(radius), false);
    }
}
