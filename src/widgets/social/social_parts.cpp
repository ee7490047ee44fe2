#include "widgets/social/social_parts.h"

#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/ui/asset_icon_view.h"

#include <QPainter>
#include <QPainterPath>

namespace SocialParts {

StyledTextLabel* text(const QString& value, const TextStyle& style,
                      StyledTextLabel::ColorSource colour, bool oneLine)
{
    auto* label = new StyledTextLabel(value, style, std::move(colour));
    label->setWordWrap(!oneLine);
    return label;
}

StyledTextLabel::ColorSource fixed(QColor colour)
{
    return [colour](const QWidget*) { return colour; };
}

QString iconAsset(const QString& name)
{
    return QStringLiteral("assets/icons/") + name + QStringLiteral(".svg");
}

SkeletonBlock* skeleton(double width, double height, double radius)
{
    const bool round = width > 0 && width == height && radius * 2 == width;
    const SkeletonShape shape = round ? SkeletonShape::circle({0, 0, width, height})
                                      : SkeletonShape::bar({0, 0, width, height}, radius);
    auto* block = new SkeletonBlock({shape}, SkeletonStyles::shimmer, height);
    block->setAccessibleName(QStringLiteral("Loading"));
    if (width > 0) {
        block->setFixedSize(qRound(width), qRound(height));
    } else {
        block->setFixedHeight(qRound(height));
        block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    return block;
}

} // namespace SocialParts

SocialAssetTile::SocialAssetTile(QString asset, double side, double iconSize, double radius,
                                 QWidget* parent)
    : QWidget(parent)
    , m_asset(std::move(asset))
    , m_side(side)
    , m_iconSize(iconSize)
    , m_radius(radius)
{
    setFixedSize(int(side), int(side));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SocialAssetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::bgSecondary(this));
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    const double inset = (m_side - m_iconSize) / 2;
    AssetIconView::paintTinted(painter, QRectF(inset, inset, m_iconSize, m_iconSize), m_asset,
                               AppTheme::txtSecondary(this));
}

SocialCardSurface::SocialCardSurface(double radius, QWidget* parent)
    : InkTapSurface(parent)
{
    setRadius(CornerRadii::all(radius));
    setAttribute(Qt::WA_StyledBackground, false);
}

void SocialCardSurface::setBorderColor(std::optional<QColor> colour)
{
    m_border = std::move(colour);
    update();
}

void SocialCardSurface::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, AppTheme::bgCard(this));
    painter.setPen(QPen(m_border.value_or(AppTheme::bdrLight(this)), m_border ? 1.5 : 1));
    painter.drawPath(outline);
}

SocialLetterAvatar::SocialLetterAvatar(QString letter, double diameter, QColor fill, QColor ink,
                                       QWidget* parent)
    : QWidget(parent)
    , m_letter(std::move(letter))
    , m_diameter(diameter)
    , m_fill(std::move(fill))
    , m_ink(std::move(ink))
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize SocialLetterAvatar::sizeHint() const
{
    return {int(m_diameter), int(m_diameter)};
}

void SocialLetterAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(QRectF(rect()));
    QFont font = this->font();
    font.setPixelSize(int(m_diameter * 0.42));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(m_ink);
    painter.drawText(rect(), Qt::AlignCenter, m_letter);
}
