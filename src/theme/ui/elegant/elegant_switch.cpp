#include "theme/ui/elegant/elegant_switch.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/keld_tokens.h"
#include "theme/ui/motion_curves.h"
#include "theme/zoom_scope.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

ElegantSwitch::ElegantSwitch(bool value, const QString& label, QWidget* parent)
    : ElegantPressable(parent)
    , m_value(value)
    , m_label(label)
    , m_animation(new QVariantAnimation(this))
{
    AccessibleRole::set(this, QAccessible::CheckBox);
    AccessibleRole::setChecked(this, value);
    setObjectName(QStringLiteral("ElegantSwitch"));
    setAccessibleName(label.isEmpty() ? tr("Switch") : label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(easeOutCurve());
    m_animation->setStartValue(value ? 1.0 : 0.0);
    m_animation->setEndValue(value ? 1.0 : 0.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &ElegantPressable::tapped, this, [this] { Q_EMIT toggled(!m_value); });
}

void ElegantSwitch::setValue(bool value)
{
    if (m_value == value) {
        return;
    }
    const double from = position();
    m_value = value;
    AccessibleRole::setChecked(this, value);
    m_animation->stop();
    m_animation->setStartValue(from);
    m_animation->setEndValue(value ? 1.0 : 0.0);
    if (isVisible()) {
        m_animation->start();
    }
    update();
}

void ElegantSwitch::setLabel(const QString& label)
{
    if (m_label == label) {
        return;
    }
    m_label = label;
    setAccessibleName(label.isEmpty() ? tr("Switch") : label);
    updateGeometry();
    update();
}

double ElegantSwitch::position() const
{
    return m_animation->state() == QAbstractAnimation::Running
               ? m_animation->currentValue().toDouble()
               : (m_value ? 1.0 : 0.0);
}

QRectF ElegantSwitch::trackRect() const
{
    const double h = ZoomScope::px(this, kTrackHeight);
    return {0, (height() - h) / 2.0, ZoomScope::px(this, kTrackWidth), h};
}

QSize ElegantSwitch::sizeHint() const
{
    int w = ZoomScope::pxi(this, kTrackWidth);
    if (!m_label.isEmpty()) {
        const QFontMetricsF metrics(ZoomScope::font(this, AppTheme::bodyMedium));
        w += ZoomScope::pxi(this, kLabelGap) + int(std::ceil(metrics.horizontalAdvance(m_label)));
    }
    return {w, ZoomScope::pxi(this, kRowHeight)};
}

QSize ElegantSwitch::minimumSizeHint() const
{
    return {ZoomScope::pxi(this, kTrackWidth), ZoomScope::pxi(this, kRowHeight)};
}

void ElegantSwitch::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        p.setOpacity(0.5);
    }
    paintPressable(p, QRectF(rect()), 6);

    const double t = position();
    const QRectF track = trackRect();
    const QColor off = AppTheme::withOpacity(AppTheme::txtTertiary(this), 0.10);
    const QColor on = AppTheme::color(AppTheme::accent);
    p.setPen(Qt::NoPen);
    p.setBrush(lerpColor(off, on, t));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    const double knob = ZoomScope::px(this, kKnob);
    const double inset = ZoomScope::px(this, kKnobInset);
    const double travel = track.width() - knob - 2 * inset;
    const QRectF knobRect(track.left() + inset + travel * t, track.top() + inset, knob, knob);
    const BoxDecoration decoration{
        QColor::fromRgba(KeldPalette::white),
        Qt::transparent,
        0,
        CornerRadii::all(knob / 2),
        {BoxShadow{AppTheme::withOpacity(KeldPalette::black, 0.12),
                   QPointF(0, ZoomScope::px(this, 1)), ZoomScope::px(this, 3), 0}}};
    decoration.paint(p, knobRect);

    if (!m_label.isEmpty()) {
        const QFont font = ZoomScope::font(this, AppTheme::bodyMedium);
        const double left = track.right() + ZoomScope::px(this, kLabelGap);
        const double w = std::max(0.0, width() - left);
        p.setFont(font);
        p.setPen(AppTheme::txtSecondary(this));
        p.drawText(QRectF(left, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, w));
    }
}
