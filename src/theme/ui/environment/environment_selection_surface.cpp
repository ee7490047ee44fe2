#include "theme/ui/environment/environment_selection_surface.h"

#include "theme/app_theme.h"

#include <QVariantAnimation>

namespace {
// `top` over `bottom`, both with their own alpha.
QColor over(const QColor& top, const QColor& bottom)
{
    const double at = top.alphaF();
    const double ab = bottom.alphaF() * (1 - at);
    const double alpha = at + ab;
    if (alpha <= 0) {
        return Qt::transparent;
    }
    const auto channel = [&](double t, double b) { return (t * at + b * ab) / alpha; };
    return QColor::fromRgbF(float(channel(top.redF(), bottom.redF())),
                            float(channel(top.greenF(), bottom.greenF())),
                            float(channel(top.blueF(), bottom.blueF())), float(alpha));
}
} // namespace

EnvironmentSelectionSurface::EnvironmentSelectionSurface(const QMarginsF& padding,
                                                         bool followsHover, bool selected,
                                                         std::function<void()> onTap,
                                                         QWidget* parent)
    : DecoratedTapSurface(Qt::Horizontal, padding,
                          [this](const QWidget* context) { return decorationNow(context); },
                          parent)
    , m_followsHover(followsHover)
    , m_selected(selected)
    , m_selection(selected ? 1 : 0)
{
    setRadius(CornerRadii::all(kRadius));
    // The fill shows the hover; the surface's own wash would double it.
    setHoverWash(false);
    setOnTap(std::move(onTap));
    const auto makeBlend = [this](double* value) {
        auto* blend = new QVariantAnimation(this);
        blend->setDuration(kBlendMs);
        blend->setEasingCurve(QEasingCurve::OutCubic);
        connect(blend, &QVariantAnimation::valueChanged, this, [this, value](const QVariant& v) {
            *value = v.toDouble();
            if (value == &m_selection) {
                selectionChanged();
            }
            update();
        });
        return blend;
    };
    m_selectionBlend = makeBlend(&m_selection);
    m_hoverBlend = makeBlend(&m_hover);
    if (m_followsHover) {
        connect(this, &InkTapSurface::hoveredChanged, this, [this](bool hovered) {
            blendTo(m_hoverBlend, m_hover, hovered ? 1 : 0);
        });
    }
}

void EnvironmentSelectionSurface::setSelected(bool selected)
{
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    blendTo(m_selectionBlend, m_selection, selected ? 1 : 0);
    selectionChanged();
}

QColor EnvironmentSelectionSurface::fillColor() const
{
    return decorationNow(this).fill;
}

BoxDecoration EnvironmentSelectionSurface::decorationNow(const QWidget* context) const
{
    const QColor hover = AppTheme::subtleOverlay(context, kHoverOverlay);
    const QColor card = AppTheme::bgCard(context);
    BoxDecoration d;
    d.radius = CornerRadii::all(kRadius);
    d.fill = over(AppTheme::withOpacity(card, card.alphaF() * m_selection),
                  AppTheme::withOpacity(hover, hover.alphaF() * m_hover));
    // Always the full list, faded with the selection, so the shadow's room never changes.
    for (BoxShadow shadow : AppTheme::shadowThemed(context)) {
        shadow.color = AppTheme::withOpacity(shadow.color, shadow.color.alphaF() * m_selection);
        d.shadows.append(shadow);
    }
    return d;
}

void EnvironmentSelectionSurface::blendTo(QVariantAnimation* animation, double& value,
                                          double target)
{
    animation->stop();
    if (!isVisible()) {
        value = target;
        update();
        return;
    }
    animation->setStartValue(value);
    animation->setEndValue(target);
    animation->start();
}
