#include "theme/ui/clean_button.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/keld_palette.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_ripple.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCleanButtonIconSize = 18;
constexpr double kIconGap = 8;
constexpr double kHoverWash = 0.04;
constexpr double kRippleWash = 0.10;

QList<BoxShadow> raisedShadows()
{
    return {{QColor::fromRgba(KeldPalette::alpha(KeldPalette::black, 0x04)), {0, 1}, 3, 0},
            {QColor::fromRgba(KeldPalette::alpha(KeldPalette::black, 0x03)), {0, 2}, 8, -1}};
}

QEasingCurve easeOutCubic()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1), QPointF(1, 1));
    return curve;
}
} // namespace

CleanButton::CleanButton(const QString& text, CleanButtonVariant variant,
                         std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
    , m_variant(variant)
    , m_fade(new QVariantAnimation(this))
    , m_ripple(new InkRipple(this))
    , m_spinner(new IndeterminateSpinner(kSpinnerSize, kSpinnerStroke, this))
{
    setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spinner->setColorSource([this](const QWidget*) { return contentColor(); });
    m_spinner->hide();
    m_fade->setDuration(kOpacityMs);
    m_fade->setEasingCurve(easeOutCubic());
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = m_fromOpacity + (m_toOpacity - m_fromOpacity) * v.toDouble();
        update();
        if (m_shadow) {
            m_shadow->update();
        }
    });
    m_shadow = new ShadowUnderlay(this, [this] { return scaledDecoration(); });
    setPressedCallback(std::move(onPressed));
    refreshEnabled();
    m_fade->stop();
    m_opacity = m_toOpacity;
    applyMetrics();
}

CleanButton::~CleanButton()
{
    delete m_shadow;
}

void CleanButton::setOnPressed(std::function<void()> onPressed)
{
    setPressedCallback(std::move(onPressed));
    refreshEnabled();
}

void CleanButton::setVariant(CleanButtonVariant variant)
{
    m_variant = variant;
    if (m_shadow) {
        m_shadow->sync();
    }
    update();
}

void CleanButton::setLoading(bool loading)
{
    if (m_loading == loading) {
        return;
    }
    m_loading = loading;
    m_spinner->setVisible(loading);
    placeSpinner();
    refreshEnabled();
}

void CleanButton::setAppIcon(std::optional<AppIcon> icon)
{
    m_icon = icon;
    m_asset.clear();
    updateGeometry();
    update();
}

void CleanButton::setAssetIcon(const QString& asset)
{
    m_asset = asset;
    m_icon.reset();
    updateGeometry();
    update();
}

void CleanButton::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    applyMetrics();
}

BoxDecoration CleanButton::decorationFor(const QWidget* context, CleanButtonVariant variant)
{
    BoxDecoration d;
    d.radius = CornerRadii::all(kRadius);
    switch (variant) {
    case CleanButtonVariant::primary:
        d.fill = AppTheme::color(AppTheme::accent);
        d.shadows = raisedShadows();
        break;
    case CleanButtonVariant::secondary:
        d.fill = AppTheme::bgSecondary(context);
        d.borderColor = AppTheme::bdrLight(context);
        d.borderWidth = 1.0;
        d.shadows = raisedShadows();
        break;
    case CleanButtonVariant::outline:
        d.fill = Qt::transparent;
        d.borderColor = AppTheme::txtPrimary(context);
        d.borderWidth = 1.0;
        break;
    case CleanButtonVariant::ghost:
        d.fill = Qt::transparent;
        break;
    }
    return d;
}

QColor CleanButton::contentColorFor(const QWidget* context, CleanButtonVariant variant)
{
    return variant == CleanButtonVariant::primary ? QColor::fromRgba(KeldPalette::white)
                                                  : AppTheme::txtPrimary(context);
}

double CleanButton::targetOpacity() const
{
    return isEnabled() && !m_loading ? 1.0 : kDisabledOpacity;
}

BoxDecoration CleanButton::scaledDecoration() const
{
    BoxDecoration d = decorationFor(this, m_variant);
    d.radius = scaledRadii(this, d.radius);
    if (d.borderWidth > 0) {
        d.borderWidth = ZoomScope::px(this, d.borderWidth);
    }
    for (BoxShadow& s : d.shadows) {
        s.offset = {ZoomScope::px(this, s.offset.x()), ZoomScope::px(this, s.offset.y())};
        s.blur = ZoomScope::px(this, s.blur);
        s.spread = s.spread == 0 ? 0 : ZoomScope::px(this, s.spread);
        s.color.setAlphaF(s.color.alphaF() * m_opacity);
    }
    return d;
}

void CleanButton::refreshEnabled()
{
    setEnabled(hasPressedCallback() && !m_loading);
    const double target = targetOpacity();
    if (target == m_toOpacity) {
        return;
    }
    m_fromOpacity = m_opacity;
    m_toOpacity = target;
    m_fade->stop();
    if (isVisible()) {
        m_fade->start();
    } else {
        m_opacity = target;
    }
    update();
}

void CleanButton::applyMetrics()
{
    if (m_shadow) {
        m_shadow->sync();
    }
    placeSpinner();
    updateGeometry();
    update();
}

void CleanButton::placeSpinner()
{
    const QSize s = m_spinner->sizeHint();
    m_spinner->move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

QSize CleanButton::sizeHint() const
{
    const QFontMetricsF metrics(ZoomScope::font(this, TextStyles::buttonLabel));
    double content = metrics.horizontalAdvance(text());
    if (hasIcon()) {
        content += ZoomScope::px(this, kCleanButtonIconSize) +
                   (text().isEmpty() ? 0 : ZoomScope::px(this, kIconGap));
    }
    const double contentHeight =
        std::max(TextStyles::buttonLabel.lineHeight(ZoomScope::of(this)),
                 hasIcon() ? ZoomScope::px(this, kCleanButtonIconSize) : 0.0);
    const double w =
        ZoomScope::px(this, m_padding.left()) + content + ZoomScope::px(this, m_padding.right());
    const double h = ZoomScope::px(this, m_padding.top()) + contentHeight +
                     ZoomScope::px(this, m_padding.bottom());
    return {int(std::ceil(w)), int(std::ceil(h))};
}

QSize CleanButton::minimumSizeHint() const
{
    return sizeHint();
}

void CleanButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF box = rect();
    BoxDecoration d = scaledDecoration();
    const QPainterPath outline = roundedRectPath(box, d.radius);

    // Ink first: the decoration covers it on the filled variants.
    if (isEnabled()) {
        if (isHovered()) {
            painter.fillPath(outline, AppTheme::subtleOverlay(this, kHoverWash));
        }
        m_ripple->paint(painter, outline, AppTheme::subtleOverlay(this, kRippleWash));
    }
    d.shadows.clear();
    if (m_variant == CleanButtonVariant::primary) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, AppTheme::color(AppTheme::accent));
        gradient.setColorAt(1, AppTheme::color(AppTheme::accentDeep));
        painter.fillPath(outline, gradient);
    } else {
        d.paint(painter, box);
    }

    if (!m_loading) {
        const QColor colour = contentColor();
        const QFont font = ZoomScope::font(this, TextStyles::buttonLabel);
        const QFontMetricsF metrics(font);
        const double iconSize = hasIcon() ? ZoomScope::px(this, kCleanButtonIconSize) : 0;
        const double gap = hasIcon() && !text().isEmpty() ? ZoomScope::px(this, kIconGap) : 0;
        const double total = iconSize + gap + metrics.horizontalAdvance(text());
        const QRectF inner = box.adjusted(ZoomScope::px(this, m_padding.left()), 0,
                                          -ZoomScope::px(this, m_padding.right()), 0);
        double x = total > inner.width() ? inner.left() : inner.center().x() - total / 2.0;
        const QRectF iconBox(x, box.center().y() - iconSize / 2.0, iconSize, iconSize);
        if (m_icon) {
            AppIcons::paint(painter, iconBox, *m_icon, colour);
        } else if (!m_asset.isEmpty()) {
            AssetIconView::paintTinted(painter, iconBox, m_asset, colour);
        }
        x += iconSize + gap;
        painter.setFont(font);
        painter.setPen(colour);
        const QString shown =
            metrics.elidedText(text(), Qt::ElideRight, std::max(0.0, inner.right() - x));
        painter.drawText(
            QPointF(x, box.center().y() + (metrics.ascent() - metrics.descent()) / 2.0), shown);
    }

    if (showsFocusRing()) {
        paintFocusRing(painter, box, d.radius, m_variant == CleanButtonVariant::primary);
    }
}

void CleanButton::mousePressEvent(QMouseEvent* event)
{
    DesignButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_ripple->start(event->position());
    }
}

void CleanButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_ripple->release();
    DesignButton::mouseReleaseEvent(event);
}

void CleanButton::keyPressEvent(QKeyEvent* event)
{
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                           event->key() == Qt::Key_Space;
    if (activates && !event->isAutoRepeat() && isEnabled()) {
        // The ink answers the key from the middle of the button.
        m_ripple->start(QPointF(width() / 2.0, height() / 2.0));
        m_ripple->release();
    }
    DesignButton::keyPressEvent(event);
}

void CleanButton::hideEvent(QHideEvent* event)
{
    m_ripple->stop();
    DesignButton::hideEvent(event);
}

void CleanButton::resizeEvent(QResizeEvent* event)
{
    DesignButton::resizeEvent(event);
    placeSpinner();
}
