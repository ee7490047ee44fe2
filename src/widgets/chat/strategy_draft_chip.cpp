#include "widgets/chat/strategy_draft_chip.h"

#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kPadH = 10;
constexpr double kPadV = 5;
constexpr double kStrategyDraftChipIconSize = 14;
constexpr double kStrategyDraftChipIconGap = 6;

} // namespace

StrategyDraftChip::StrategyDraftChip(QString label, Style style, QWidget* parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_style(std::move(style))
{
    setObjectName(QStringLiteral("strategyDraftChip"));
    setAccessibleName(m_label);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void StrategyDraftChip::setIconAsset(const QString& asset)
{
    m_asset = asset;
    updateGeometry();
    update();
}

void StrategyDraftChip::setLineIcon(const AppIcon& icon)
{
    m_lineIcon = icon;
    updateGeometry();
    update();
}

bool StrategyDraftChip::hasIcon() const
{
    return !m_asset.isEmpty() || m_lineIcon.has_value();
}

QColor StrategyDraftChip::fillColor() const
{
    return m_style.fill ? m_style.fill(this) : QColor(Qt::transparent);
}

QColor StrategyDraftChip::borderColor() const
{
    return m_style.border ? m_style.border(this) : QColor(Qt::transparent);
}

QColor StrategyDraftChip::textColor() const
{
    return m_style.text ? m_style.text(this) : AppTheme::txtPrimary(this);
}

QColor StrategyDraftChip::iconColor() const
{
    return m_style.icon ? m_style.icon(this) : textColor();
}

QSize StrategyDraftChip::sizeHint() const
{
    const QFontMetricsF metrics(ZoomScope::font(this, m_style.textStyle));
    double width = ZoomScope::px(this, 2 * kPadH) + metrics.horizontalAdvance(m_label);
    if (hasIcon()) {
        width += ZoomScope::px(this, kStrategyDraftChipIconSize + kStrategyDraftChipIconGap);
    }
    const double height = std::max(m_style.textStyle.lineHeight(ZoomScope::of(this)),
                                   ZoomScope::px(this, kStrategyDraftChipIconSize)) +
                          ZoomScope::px(this, 2 * kPadV);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize StrategyDraftChip::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    return {std::min(hint.width(), ZoomScope::pxi(this, 48)), hint.height()};
}

void StrategyDraftChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double borderWidth = ZoomScope::px(this, m_style.borderWidth);
    const QRectF box = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2,
                                               -borderWidth / 2);
    const double radius = box.height() / 2;
    painter.setPen(QPen(borderColor(), borderWidth));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, radius, radius);

    double x = ZoomScope::px(this, kPadH);
    if (hasIcon()) {
        const double side = ZoomScope::px(this, kStrategyDraftChipIconSize);
        const QRectF iconRect(x, (height() - side) / 2, side, side);
        if (!m_asset.isEmpty()) {
            AssetIconView::paintTinted(painter, iconRect, m_asset, iconColor());
        } else {
            AppIcons::paint(painter, iconRect, *m_lineIcon, iconColor());
        }
        x += side + ZoomScope::px(this, kStrategyDraftChipIconGap);
    }
    const QFont font = ZoomScope::font(this, m_style.textStyle);
    painter.setFont(font);
    painter.setPen(textColor());
    const QRectF textRect(x, 0, width() - x - ZoomScope::px(this, kPadH), height());
    const QString shown = QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

void StrategyDraftChip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}
