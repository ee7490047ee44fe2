#include "theme/ui/shell/conversation_filter_row.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace {
constexpr double kGap = 10;
constexpr double kTickSize = 14;
constexpr double kRadius = 6;
constexpr double kInset = 4;
} // namespace

ConversationFilterRow::ConversationFilterRow(QString iconAsset, QString label, bool selected,
                                             QColor selectionColor, QWidget* parent)
    : SidebarListRow(parent)
    , m_asset(std::move(iconAsset))
    , m_label(std::move(label))
    , m_selected(selected)
    , m_selectionColor(std::move(selectionColor))
    , m_hoverAnimation(new QVariantAnimation(this))
{
    AccessibleRole::set(this, QAccessible::CheckBox);
    AccessibleRole::setChecked(this, selected);
    setObjectName(QStringLiteral("FilterRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_label);
    setAccessibleDescription(m_selected ? QStringLiteral("Selected")
                                        : QStringLiteral("Not selected"));
    m_hoverAnimation->setDuration(kHoverMs);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hover = v.toDouble();
        update();
    });
}

void ConversationFilterRow::setForcedHover(bool hovered)
{
    m_hoverAnimation->stop();
    m_hover = hovered ? 1.0 : 0.0;
    update();
}

QSize ConversationFilterRow::sizeHint() const
{
    return {ZoomScope::pxi(this, 200), ZoomScope::pxi(this, kHeight)};
}

void ConversationFilterRow::animateHover(bool hovered)
{
    m_hoverAnimation->stop();
    m_hoverAnimation->setStartValue(m_hover);
    m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation->start();
}

void ConversationFilterRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto px = [this](double v) { return ZoomScope::px(this, v); };
    const QRectF box = QRectF(rect()).adjusted(px(kInset), 0, -px(kInset), 0);
    if (m_hover > 0) {
        p.fillPath(roundedRectPath(box, CornerRadii::all(px(kRadius))),
                   AppTheme::subtleOverlay(this, 0.05 * m_hover));
    }
    const double mid = height() / 2.0;
    double x = box.left() + px(kPadH - kInset);
    const QColor iconColor = m_selected ? m_selectionColor : AppTheme::txtSecondary(this);
    AssetIconView::paintTinted(p, QRectF(x, mid - px(kIconSize) / 2, px(kIconSize), px(kIconSize)),
                               m_asset, iconColor);
    x += px(kIconSize + kGap);
    double right = box.right() - px(kPadH - kInset);
    if (m_selected) {
        AppIcons::paint(
            p, QRectF(right - px(kTickSize), mid - px(kTickSize) / 2, px(kTickSize), px(kTickSize)),
            AppIcons::check, m_selectionColor);
        right -= px(kTickSize + kGap);
    }
    TextStyle style = TextStyles::compactText.withHeight(1.35);
    style.weight = m_selected ? 500 : 400;
    const QFont font = ZoomScope::font(this, style);
    const double w = std::max(0.0, right - x);
    p.setFont(font);
    p.setPen(m_selected ? m_selectionColor : AppTheme::txtPrimary(this));
    p.drawText(QRectF(x, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, w));
    if (showsFocusRing()) {
        paintFocusRing(p, box, px(kRadius));
    }
}

void ConversationFilterRow::enterEvent(QEnterEvent* event)
{
    SidebarListRow::enterEvent(event);
    animateHover(true);
}

void ConversationFilterRow::leaveEvent(QEvent* event)
{
    SidebarListRow::leaveEvent(event);
    animateHover(false);
}
