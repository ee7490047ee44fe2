#include "theme/ui/environment/environment_selection_surface.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"

#include <QVBoxLayout>
#include <QVariantAnimation>

#include <utility>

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

EnvironmentSelectionSurface::EnvironmentSelectionSurface(const EnvironmentRailItem& item,
                                                         const TextStyle& titleStyle,
                                                         const TextStyle& subtitleStyle,
                                                         const QMarginsF& padding,
                                                         bool followsHover, QWidget* parent)
    : EnvironmentSelectionSurface(item, titleStyle, subtitleStyle, padding, followsHover, parent,
                                  std::make_shared<Blend>())
{
}

EnvironmentSelectionSurface::EnvironmentSelectionSurface(
    const EnvironmentRailItem& item, const TextStyle& titleStyle, const TextStyle& subtitleStyle,
    const QMarginsF& padding, bool followsHover, QWidget* parent, std::shared_ptr<Blend> blend)
    : DecoratedTapSurface(
          Qt::Horizontal, padding,
          [blend](const QWidget* context) { return decorationFor(context, *blend); }, parent)
    , m_item(item)
    , m_titleStyle(titleStyle)
    , m_followsHover(followsHover)
    , m_blend(std::move(blend))
{
    setRadius(CornerRadii::all(kRadius));
    // The fill shows the hover; the surface's own wash would double it.
    setHoverWash(false);
    m_title = new StyledTextLabel(item.title, titleStyle, LabelStyles::primary);
    m_title->setWordWrap(false);
    m_subtitle = new StyledTextLabel(item.subtitle, subtitleStyle, LabelStyles::muted);
    m_subtitle->setWordWrap(false);
    m_texts = new QWidget;
    auto* column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    const auto makeBlend = [this](double* value) {
        auto* blend = new QVariantAnimation(this);
        blend->setDuration(kBlendMs);
        blend->setEasingCurve(QEasingCurve::OutCubic);
        connect(blend, &QVariantAnimation::valueChanged, this, [this, value](const QVariant& v) {
            *value = v.toDouble();
            if (value == &m_blend->selection) {
                selectionChanged();
            }
            update();
        });
        return blend;
    };
    m_selectionBlend = makeBlend(&m_blend->selection);
    m_hoverBlend = makeBlend(&m_blend->hover);
    if (m_followsHover) {
        connect(this, &InkTapSurface::hoveredChanged, this,
                [this](bool hovered) { blendTo(m_hoverBlend, m_blend->hover, hovered ? 1 : 0); });
    }
}

void EnvironmentSelectionSurface::setSelected(bool selected)
{
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    blendTo(m_selectionBlend, m_blend->selection, selected ? 1 : 0);
    applySelectionLook();
}

void EnvironmentSelectionSurface::setItem(const EnvironmentRailItem& item)
{
    m_item = item;
    m_title->setText(item.title);
    m_subtitle->setText(item.subtitle);
    setAccessibleName(item.title);
    setAccessibleDescription(item.subtitle);
    itemChanged();
    updateGeometry();
    update();
}

QWidget* EnvironmentSelectionSurface::takeTexts()
{
    return std::exchange(m_texts, nullptr);
}

void EnvironmentSelectionSurface::applySelectionLook()
{
    m_title->setTextStyle(m_titleStyle.withWeight(m_selected ? 600 : 500));
    selectionChanged();
}

QColor EnvironmentSelectionSurface::fillColor() const
{
    return decorationFor(this, *m_blend).fill;
}

BoxDecoration EnvironmentSelectionSurface::decorationFor(const QWidget* context, const Blend& blend)
{
    const QColor hover = AppTheme::subtleOverlay(context, kHoverOverlay);
    const QColor card = AppTheme::bgCard(context);
    BoxDecoration d;
    d.radius = CornerRadii::all(kRadius);
    d.fill = over(AppTheme::withOpacity(card, card.alphaF() * blend.selection),
                  AppTheme::withOpacity(hover, hover.alphaF() * blend.hover));
    // Always the full list, faded with the selection, so the shadow's room never changes.
    for (BoxShadow shadow : AppTheme::shadowThemed(context)) {
        shadow.color = AppTheme::withOpacity(shadow.color, shadow.color.alphaF() * blend.selection);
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
