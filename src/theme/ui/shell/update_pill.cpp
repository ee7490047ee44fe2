#include "theme/ui/shell/update_pill.h"

#include "services/platform/update_service.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kDot = 8;
constexpr double kDotInset = 6;
constexpr double kRing = 1.5;
} // namespace

UpdatePill::UpdatePill(QWidget* parent)
    : QWidget(parent)
    , m_button(new PaintedPressable(
          [this](QPainter& painter, const PaintedPressable*) { paintButton(painter); }))
    , m_tooltip(new RightTooltip(m_button, QString()))
{
    setObjectName(QStringLiteral("UpdatePill"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setSizeHintSource([](const PaintedPressable* button) {
        const int side = ZoomScope::pxi(button, kBox);
        return QSize(side, side);
    });
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_button, &PaintedPressable::tapped, this,
            [] { AsyncErrors::detach(UpdateService::instance().triggerDesktopUpdate()); });
    connect(&UpdateService::instance(), &UpdateService::availableUpdateChanged, this,
            &UpdatePill::refresh);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, m_button,
            qOverload<>(&QWidget::update));
    refresh();
}

void UpdatePill::refresh()
{
    const auto& available = UpdateService::instance().availableUpdate();
    const QString message =
        available ? QStringLiteral("Update available: v") + available->version : QString();
    m_tooltip->setMessage(message);
    m_button->setAccessibleName(message);
    setVisible(available.has_value());
    m_button->update();
}

QColor UpdatePill::dotColor() const
{
    const auto& available = UpdateService::instance().availableUpdate();
    const KeldTokens& tokens = AppTheme::tokens(m_button);
    return available && available->required ? tokens.statusDanger : tokens.accent;
}

const ChipStyle& UpdatePill::style() const
{
    return m_button->isHovered() ? ChipStyles::updateNoticeHover : ChipStyles::updateNotice;
}

QColor UpdatePill::fill() const
{
    const ChipStyle& s = style();
    return AppTheme::withOpacity(roleColor(AppTheme::tokens(m_button), s.fill), s.fillOpacity);
}

void UpdatePill::paintButton(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(m_button->rect());
    const ChipStyle& s = style();
    const double radius = ZoomScope::px(m_button, s.radius);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, fill());

    const double side = ZoomScope::px(m_button, kIcon);
    QRectF icon(0, 0, side, side);
    icon.moveCenter(box.center());
    AssetIconView::paintTinted(painter, icon, QStringLiteral("assets/icons/version.svg"),
                               roleColor(AppTheme::tokens(m_button), s.label));

    const double dot = ZoomScope::px(m_button, kDot);
    const double inset = ZoomScope::px(m_button, kDotInset);
    const double ring = ZoomScope::px(m_button, kRing);
    const QRectF dotRect(box.right() - inset - dot, box.top() + inset, dot, dot);
    painter.setPen(QPen(AppTheme::bg(m_button), ring));
    painter.setBrush(dotColor());
    painter.drawEllipse(dotRect);
    m_button->paintFocusRing(painter, box, kRadius);
}
