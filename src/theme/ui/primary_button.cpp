#include "theme/ui/primary_button.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDisabledFillOpacity = 0.08;

QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

PrimaryButton::PrimaryButton(const QString& text, QWidget* parent)
    : DesignButton(parent)
{
    setText(text);
    setDisabledCursor(Qt::ForbiddenCursor);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(easeOut());
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double t = v.toDouble();
        m_overlay = m_fromOverlay + (m_toOverlay - m_fromOverlay) * t;
        m_enabledMix = m_fromMix + (m_toMix - m_fromMix) * t;
        update();
    });
    setEnabled(false);
    m_toMix = m_enabledMix = 0;
    applyMetrics();
}

PrimaryButton::PrimaryButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
    : PrimaryButton(text, parent)
{
    setOnPressed(std::move(onPressed));
    // Created enabled: show the gradient at once rather than fading in.
    m_animation->stop();
    m_enabledMix = m_toMix;
    m_overlay = m_toOverlay;
}

PrimaryButton::PrimaryButton(const ButtonStyle& style, const QString& text,
                             std::function<void()> onPressed, QWidget* parent)
    : PrimaryButton(text, std::move(onPressed), parent)
{
    setButtonStyle(style);
}

void PrimaryButton::setButtonStyle(const ButtonStyle& style)
{
    m_style = &style;
    m_padding = style.padding;
    m_radius = CornerRadii::all(style.radius);
    m_height = style.height;
    applyMetrics();
    refreshLook();
    update();
}

PrimaryButton* PrimaryButton::topBar(const QString& text, std::function<void()> onPressed,
                                     QWidget* parent)
{
    return new PrimaryButton(ButtonStyles::topBar, text, std::move(onPressed), parent);
}

void PrimaryButton::setOnPressed(std::function<void()> onPressed)
{
    setPressedCallback(std::move(onPressed));
    setEnabled(hasPressedCallback());
    refreshLook();
}

void PrimaryButton::setAppIcon(std::optional<AppIcon> icon)
{
    m_icon = icon;
    updateGeometry();
    update();
}

void PrimaryButton::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    applyMetrics();
}

void PrimaryButton::setRadius(const CornerRadii& radius)
{
    m_radius = radius;
    update();
}

void PrimaryButton::setWidth(std::optional<double> width)
{
    m_width = width;
    applyMetrics();
}

void PrimaryButton::setHeight(double height)
{
    m_height = height;
    applyMetrics();
}

void PrimaryButton::applyMetrics()
{
    const int h = ZoomScope::pxi(this, m_height);
    setFixedHeight(h);
    if (m_width && std::isfinite(*m_width)) {
        setFixedWidth(ZoomScope::pxi(this, *m_width));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(m_width ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    updateGeometry();
    update();
}

int PrimaryButton::targetOverlayAlpha() const
{
    if (!isEnabled()) {
        return 0;
    }
    if (isDown()) {
        return m_style->pressedWashAlpha;
    }
    return isHovered() ? m_style->hoverWashAlpha : 0;
}

int PrimaryButton::overlayAlpha() const
{
    return int(std::lround(m_overlay));
}

QColor PrimaryButton::contentColor() const
{
    return isEnabled() ? roleColor(AppTheme::tokens(this), m_style->content)
                       : AppTheme::txtTertiary(this);
}

QColor PrimaryButton::disabledFill() const
{
    return AppTheme::subtleOverlay(this, kDisabledFillOpacity);
}

void PrimaryButton::refreshLook()
{
    const double overlay = targetOverlayAlpha();
    const double mix = isEnabled() ? 1.0 : 0.0;
    if (!isEnabled()) {
        // A button disabled while hovered or pressed shows the plain disabled fill at once.
        m_animation->stop();
        m_overlay = m_toOverlay = 0;
        m_enabledMix = m_toMix = 0;
        update();
        return;
    }
    if (overlay == m_toOverlay && mix == m_toMix) {
        return;
    }
    m_fromOverlay = m_overlay;
    m_fromMix = m_enabledMix;
    m_toOverlay = overlay;
    m_toMix = mix;
    m_animation->stop();
    if (!isVisible()) {
        m_overlay = m_toOverlay;
        m_enabledMix = m_toMix;
        update();
        return;
    }
    m_animation->start();
}

QSize PrimaryButton::sizeHint() const
{
    const QFontMetricsF metrics(ZoomScope::font(this, TextStyles::buttonLabel));
    double content = metrics.horizontalAdvance(text());
    if (m_icon) {
        content += ZoomScope::px(this, m_style->iconSize) +
                   (text().isEmpty() ? 0 : ZoomScope::px(this, m_style->iconGap));
    }
    const double w =
        ZoomScope::px(this, m_padding.left()) + content + ZoomScope::px(this, m_padding.right());
    return {int(std::ceil(w)), ZoomScope::pxi(this, m_height)};
}

QSize PrimaryButton::minimumSizeHint() const
{
    return m_width ? QSize(0, ZoomScope::pxi(this, m_height)) : sizeHint();
}

void PrimaryButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QPainterPath shape = roundedRectPath(box, scaledRadii(this, m_radius));
    painter.setPen(Qt::NoPen);

    if (m_enabledMix < 1.0) {
        QColor fill = disabledFill();
        fill.setAlphaF(fill.alphaF() * (1.0 - m_enabledMix));
        painter.fillPath(shape, fill);
    }
    if (m_enabledMix > 0.0) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        const KeldTokens& tokens = AppTheme::tokens(this);
        QColor from = roleColor(tokens, m_style->fill);
        QColor to = roleColor(tokens, m_style->fillEnd);
        from.setAlphaF(m_enabledMix);
        to.setAlphaF(m_enabledMix);
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.fillPath(shape, gradient);
        QColor border = roleColor(tokens, m_style->border);
        if (border.alpha() > 0) {
            border.setAlphaF(border.alphaF() * m_enabledMix);
            painter.strokePath(
                roundedRectPath(box.adjusted(0.5, 0.5, -0.5, -0.5), scaledRadii(this, m_radius)),
                QPen(border, 1));
        }
    }

    // Content, centred inside the padding.
    const QColor colour = contentColor();
    const QFont font = ZoomScope::font(this, TextStyles::buttonLabel);
    const QFontMetricsF metrics(font);
    const double iconSize = m_icon ? ZoomScope::px(this, m_style->iconSize) : 0;
    const double gap = m_icon && !text().isEmpty() ? ZoomScope::px(this, m_style->iconGap) : 0;
    const double textWidth = metrics.horizontalAdvance(text());
    const QRectF inner = box.adjusted(ZoomScope::px(this, m_padding.left()), 0,
                                      -ZoomScope::px(this, m_padding.right()), 0);
    const double total = iconSize + gap + textWidth;
    double x = inner.center().x() - total / 2.0;
    if (total > inner.width()) {
        x = inner.left();
    }
    if (m_icon) {
        AppIcons::paint(painter, QRectF(x, box.center().y() - iconSize / 2.0, iconSize, iconSize),
                        *m_icon, colour);
        x += iconSize + gap;
    }
    if (!text().isEmpty()) {
        painter.setFont(font);
        painter.setPen(colour);
        const QString shown =
            metrics.elidedText(text(), Qt::ElideRight, std::max(0.0, inner.right() - x));
        const double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2.0;
        painter.drawText(QPointF(x, baseline), shown);
    }

    if (m_overlay > 0.5 && isEnabled()) {
        painter.setPen(Qt::NoPen);
        QColor wash = roleColor(AppTheme::tokens(this), m_style->wash);
        wash.setAlpha(int(std::lround(m_overlay)));
        painter.fillPath(shape, wash);
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, box, scaledRadii(this, m_radius), true);
    }
}
