#include "theme/ui/shell/floating_status_chip_pill.h"

#include "services/engines/desktop_context_service.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/control_styles.h"
#include "theme/keld_palette.h"
#include "theme/theme_animator.h"
#include "theme/ui/shell/desktop_context_status_chip.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr const ChipStyle& kFloatingStatusChipPillStyle = ChipStyles::floatingStatus;
// The padding stays in unscaled pixels at every zoom.
constexpr int kFloatingStatusChipPillPadX = int(kFloatingStatusChipPillStyle.padding.left());
constexpr int kFloatingStatusChipPillPadY = int(kFloatingStatusChipPillStyle.padding.top());
} // namespace

FloatingStatusChipPill::FloatingStatusChipPill(QWidget* parent)
    : QWidget(parent)
    , m_chip(new DesktopContextStatusChip(true, this))
{
    setObjectName(QStringLiteral("FloatingStatusChipPill"));
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&DesktopContextService::instance(), &DesktopContextService::changed, this,
            &FloatingStatusChipPill::refresh);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
    refresh();
}

void FloatingStatusChipPill::setPlaced(bool placed)
{
    if (m_placed != placed) {
        m_placed = placed;
        refresh();
    }
}

void FloatingStatusChipPill::refresh()
{
    setVisible(m_placed &&
               DesktopContextService::instance().status() != DesktopContextStatus::unavailable);
    updateGeometry();
}

QSize FloatingStatusChipPill::sizeHint() const
{
    const QSize chip = m_chip->sizeHint();
    return {chip.width() + 2 * kFloatingStatusChipPillPadX + 2 * kShadowMargin,
            chip.height() + 2 * kFloatingStatusChipPillPadY + 2 * kShadowMargin};
}

void FloatingStatusChipPill::resizeEvent(QResizeEvent*)
{
    m_chip->setGeometry(kShadowMargin + kFloatingStatusChipPillPadX,
                        kShadowMargin + kFloatingStatusChipPillPadY,
                        width() - 2 * (kShadowMargin + kFloatingStatusChipPillPadX),
                        height() - 2 * (kShadowMargin + kFloatingStatusChipPillPadY));
}

void FloatingStatusChipPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body =
        QRectF(rect()).adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
    BoxDecoration decoration;
    const ChipStyle& style = kFloatingStatusChipPillStyle;
    const QColor fill = roleColor(AppTheme::tokens(this), style.fill);
    decoration.fill =
        style.fillOpacity >= 1 ? fill : AppTheme::withOpacity(fill, style.fillOpacity);
    // Fully round ends: the radius never exceeds half the height.
    decoration.radius = CornerRadii::all(std::min(style.radius, body.height() / 2.0));
    decoration.shadows = {BoxShadow{QColor::fromRgba(KeldPalette::alpha(KeldPalette::black, 20)),
                                    QPointF(0, 2), 8, 0}};
    decoration.paint(p, body);
}
