#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/motion.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/ui/ink_ripple.h"
#include "theme/zoom_scope.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
QColor mix(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(
        float(lerp(from.redF(), to.redF())), float(lerp(from.greenF(), to.greenF())),
        float(lerp(from.blueF(), to.blueF())), float(lerp(from.alphaF(), to.alphaF())));
}
} // namespace

QuestionOptionPill::QuestionOptionPill(QuestionCardOption option, Look look, bool selected,
                                       QWidget* parent)
    : ElegantPressable(parent)
    , m_option(std::move(option))
    , m_look(look)
    , m_selected(selected)
    , m_animation(new QVariantAnimation(this))
    , m_ripple(new InkRipple(this))
{
    AccessibleRole::set(this,
                        look == Look::radio ? QAccessible::RadioButton : QAccessible::CheckBox);
    AccessibleRole::setChecked(this, selected);
    setObjectName(
        (look == Look::multiSelect ? QStringLiteral("multi-select-") : QStringLiteral("radio-")) +
        m_option.value());
    setAccessibleName(m_option.label());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_blend = value.toDouble();
        update();
    });
}

QuestionOptionPill::~QuestionOptionPill() = default;

void QuestionOptionPill::setSelected(bool selected)
{
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    AccessibleRole::setChecked(this, selected);
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    m_animation->stop();
    m_blend = 0;
    if (isVisible()) {
        Motion::run(m_animation, 0.0, 1.0, m_blendMs, QEasingCurve::Linear);
    } else {
        m_blend = 1;
    }
    // The label's weight changes with the state.
    updateGeometry();
    update();
}

const ChipStyle& QuestionOptionPill::styleFor(Look look, bool selected)
{
    if (!selected) {
        return ChipStyles::neutral;
    }
    return look == Look::multiSelect ? ChipStyles::selected : ChipStyles::accent;
}

QuestionOptionPill::Colors QuestionOptionPill::colorsFor(const QWidget* context, Look look,
                                                         bool selected)
{
    const ChipStyle& style = styleFor(look, selected);
    const KeldTokens& tokens = AppTheme::tokens(context);
    const auto at = [](const QColor& c, double opacity) {
        return opacity >= 1 ? c : AppTheme::withOpacity(c, opacity);
    };
    return {at(roleColor(tokens, style.fill), style.fillOpacity),
            at(roleColor(tokens, style.border), style.borderOpacity),
            roleColor(tokens, style.label)};
}

TextStyle QuestionOptionPill::labelStyle(Look look, bool selected)
{
    TextStyle style = AppTheme::bodyMedium;
    if (selected) {
        style.weight = 600;
        if (look == Look::multiSelect) {
            style.letterSpacing = 0.3;
        }
    }
    return style;
}

QuestionOptionPill::Colors QuestionOptionPill::shownColors() const
{
    const Colors to = colorsFor(this, m_look, m_selected);
    if (m_blend >= 1) {
        return to;
    }
    const Colors from = colorsFor(this, m_look, !m_selected);
    // A transparent end keeps the other end's hue, so the border fades rather than greys.
    const auto endpoint = [](const QColor& c, const QColor& other) {
        return c.alpha() == 0 ? AppTheme::withOpacity(other, 0) : c;
    };
    return {mix(from.fill, to.fill, m_blend),
            mix(endpoint(from.border, to.border), endpoint(to.border, from.border), m_blend),
            mix(from.label, to.label, m_blend)};
}

QFont QuestionOptionPill::labelFont() const
{
    return ZoomScope::font(this, labelStyle(m_look, m_selected));
}

QSize QuestionOptionPill::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // The wider, picked weight sizes the pill, so picking does not reflow the row.
    const QFontMetricsF picked(ZoomScope::font(this, labelStyle(m_look, true)));
    const double text = std::max(metrics.horizontalAdvance(m_option.label()),
                                 picked.horizontalAdvance(m_option.label()));
    const int w = int(std::ceil(text + 2 * ZoomScope::px(this, kPadH))) + 1;
    return {w, heightForWidth(w)};
}

QSize QuestionOptionPill::minimumSizeHint() const
{
    const int h = int(std::ceil(AppTheme::bodyMedium.lineHeight(ZoomScope::of(this)) +
                                2 * ZoomScope::px(this, kPadV)));
    return {int(std::ceil(2 * ZoomScope::px(this, kPadH))), h};
}

int QuestionOptionPill::heightForWidth(int width) const
{
    const double inner = std::max(1.0, width - 2 * ZoomScope::px(this, kPadH));
    const QFontMetricsF metrics(ZoomScope::font(this, labelStyle(m_look, true)));
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap, m_option.label());
    const int lines = std::max(1, int(std::lround(bounds.height() / metrics.lineSpacing())));
    const double lineHeight = AppTheme::bodyMedium.lineHeight(ZoomScope::of(this));
    return int(std::ceil(lines * lineHeight + 2 * ZoomScope::px(this, kPadV)));
}

void QuestionOptionPill::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Colors colors = shownColors();
    const double radius = ZoomScope::px(this, kRadius);
    const double border = ZoomScope::px(this, kBorderWidth);
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath outline;
    outline.addRoundedRect(box, radius, radius);
    p.fillPath(outline, colors.fill);
    paintPressable(p, QRectF(rect()), kRadius);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    m_ripple->paint(p, clip,
                    m_selected && m_look == Look::multiSelect
                        ? AppTheme::withOpacity(KeldPalette::white, 0.18)
                        : AppTheme::subtleOverlay(this, 0.10));
    if (colors.border.alpha() > 0) {
        p.setPen(QPen(colors.border, border));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
    }

    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const double lineHeight = AppTheme::bodyMedium.lineHeight(ZoomScope::of(this));
    const double padH = ZoomScope::px(this, kPadH);
    const double padV = ZoomScope::px(this, kPadV);
    // Lines sit at the style's line height, each centred in its line box.
    const double lead = (lineHeight - metrics.height()) / 2;
    const QRectF area(padH, padV + lead, std::max(0.0, width() - 2 * padH),
                      std::max(0.0, height() - 2 * padV));
    p.setFont(font);
    p.setPen(colors.label);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    p.drawText(area, m_option.label(), option);
}

void QuestionOptionPill::mousePressEvent(QMouseEvent* event)
{
    if (reacts() && event->button() == Qt::LeftButton) {
        m_ripple->start(event->position());
    }
    ElegantPressable::mousePressEvent(event);
}

void QuestionOptionPill::mouseReleaseEvent(QMouseEvent* event)
{
    m_ripple->release();
    ElegantPressable::mouseReleaseEvent(event);
}

void QuestionOptionPill::hideEvent(QHideEvent* event)
{
    m_ripple->stop();
    m_animation->stop();
    m_blend = 1;
    ElegantPressable::hideEvent(event);
}

void QuestionOptionPill::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
    ElegantPressable::changeEvent(event);
}
