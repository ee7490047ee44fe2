#include "theme/ui/elegant/elegant_dropdown_button.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/ui/text_lines.h"
#include "theme/ui/text_measure.h"
#include "theme/zoom_scope.h"

#include <QPainter>

#include <cmath>

ElegantDropdownButton::ElegantDropdownButton(const QString& label, QWidget* parent)
    : ElegantPressable(parent)
    , m_label(label)
{
    AccessibleRole::set(this, QAccessible::ComboBox);
    setObjectName(QStringLiteral("ElegantDropdownButton"));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ElegantDropdownButton::setLabel(const QString& label)
{
    if (m_label != label) {
        m_label = label;
        setAccessibleName(label);
        updateGeometry();
        update();
    }
}

void ElegantDropdownButton::setIcon(std::optional<AppIcon> icon)
{
    m_icon = icon;
    updateGeometry();
    update();
}

void ElegantDropdownButton::setPillHeight(double logicalHeight)
{
    m_height = logicalHeight;
    updateGeometry();
    update();
}

void ElegantDropdownButton::setFillColor(std::optional<QColor> color)
{
    m_fill = color;
    m_fillRole = nullptr;
    update();
}

void ElegantDropdownButton::setFillRole(QColor (*role)(const QWidget*))
{
    m_fillRole = role;
    m_fill.reset();
    update();
}

QColor ElegantDropdownButton::fill() const
{
    if (m_fillRole) {
        return m_fillRole(this);
    }
    return m_fill ? *m_fill : AppTheme::bgCard(this);
}

QSize ElegantDropdownButton::sizeHint() const
{
    // Asked again at every layout pass of the page around it: the label is measured once.
    double w = ZoomScope::px(this, 2 * kPadH + kGap + kChevronSize) +
               cachedWidestParagraph(m_label,
                                     ZoomScope::font(this, AppTheme::labelMedium.withWeight(500)));
    if (m_icon) {
        w += ZoomScope::px(this, kIconSize + kGap);
    }
    return {int(std::ceil(w)), ZoomScope::pxi(this, m_height)};
}

void ElegantDropdownButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const BoxDecoration decoration{fill(),
                                   AppTheme::bdrLight(this),
                                   ZoomScope::px(this, 0.5),
                                   CornerRadii::all(ZoomScope::px(this, kRadius)),
                                   {}};
    decoration.paint(p, box);
    paintPressable(p, box, kRadius);

    const QColor secondary = AppTheme::txtSecondary(this);
    double x = ZoomScope::px(this, kPadH);
    const double midY = box.height() / 2;
    if (m_icon) {
        const double side = ZoomScope::px(this, kIconSize);
        AppIcons::paint(p, QRectF(x, midY - side / 2, side, side), *m_icon, secondary);
        x += side + ZoomScope::px(this, kGap);
    }
    const double chevron = ZoomScope::px(this, kChevronSize);
    const double chevronLeft = box.width() - ZoomScope::px(this, kPadH) - chevron;
    const QFont font = ZoomScope::font(this, AppTheme::labelMedium.withWeight(500));
    const double labelWidth = std::max(0.0, chevronLeft - ZoomScope::px(this, kGap) - x);
    p.setFont(font);
    p.setPen(AppTheme::txtPrimary(this));
    p.drawText(QRectF(x, 0, labelWidth, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
               elidedTextLine(m_label, font, labelWidth).text);
    AppIcons::paint(p, QRectF(chevronLeft, midY - chevron / 2, chevron, chevron),
                    AppIcons::chevronDown, secondary);
}
