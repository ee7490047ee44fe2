#include "theme/ui/elegant/surfaces/elegant_card.h"

#include "theme/app_theme.h"
#include "theme/ui/ink_ripple.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kHoverWash = 0.04;
constexpr double kFocusWash = 0.06;
constexpr double kRippleWash = 0.10;
constexpr double kFocusRingWidth = 2;

QMargins scaledMargins(const QWidget* context, const QMarginsF& m)
{
    return {ZoomScope::pxi(context, m.left()), ZoomScope::pxi(context, m.top()),
            ZoomScope::pxi(context, m.right()), ZoomScope::pxi(context, m.bottom())};
}

} // namespace

ElegantCard::ElegantCard(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_body(new QVBoxLayout(this))
{
    m_body->setSpacing(0);
    setFocusPolicy(Qt::NoFocus);
    m_shadow = new ShadowUnderlay(this, [this] { return scaledDecoration(); });
    m_ripple = new InkRipple(this);
    applyMetrics();
    setChild(child);
}

ElegantCard::~ElegantCard()
{
    delete m_shadow;
}

void ElegantCard::setChild(QWidget* child)
{
    if (m_child == child) {
        return;
    }
    delete m_child;
    m_child = child;
    if (child) {
        m_body->insertWidget(0, child);
    }
}

void ElegantCard::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    applyMetrics();
}

void ElegantCard::setAccent(std::optional<QColor> accent)
{
    m_accent = accent;
    update();
}

void ElegantCard::setElevation(ElegantElevation elevation)
{
    m_elevation = elevation;
    if (m_shadow) {
        m_shadow->sync();
    }
}

void ElegantCard::setRadius(double radius)
{
    m_radius = radius;
    if (m_shadow) {
        m_shadow->update();
    }
    update();
}

void ElegantCard::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    const bool tappable = bool(m_onTap);
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_Hover, tappable);
    if (tappable) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
        m_hovered = m_pressed = false;
        m_ripple->stop();
    }
    update();
}

BoxDecoration ElegantCard::decorationFor(const QWidget* context,
                                         const std::optional<QColor>& accent,
                                         ElegantElevation elevation, double radius)
{
    BoxDecoration d;
    d.fill = AppTheme::bgCard(context);
    if (accent) {
        d.borderColor = AppTheme::withOpacity(*accent, kAccentBorderOpacity);
        d.borderWidth = 1.0;
    }
    d.radius = CornerRadii::all(radius);
    d.shadows = elegantElevationShadows(elevation);
    return d;
}

BoxDecoration ElegantCard::decoration() const
{
    return decorationFor(this, m_accent, m_elevation, m_radius);
}

BoxDecoration ElegantCard::scaledDecoration() const
{
    BoxDecoration d = decoration();
    const double r = ZoomScope::px(this, m_radius);
    d.radius = CornerRadii::all(r);
    if (d.borderWidth > 0) {
        d.borderWidth = ZoomScope::px(this, d.borderWidth);
    }
    for (BoxShadow& s : d.shadows) {
        s.offset = {ZoomScope::px(this, s.offset.x()), ZoomScope::px(this, s.offset.y())};
        s.blur = ZoomScope::px(this, s.blur);
        s.spread = ZoomScope::px(this, s.spread);
    }
    return d;
}

bool ElegantCard::isRippling() const
{
    return m_ripple->isRunning();
}

void ElegantCard::applyMetrics()
{
    m_body->setContentsMargins(scaledMargins(this, m_padding));
    if (m_shadow) {
        m_shadow->sync();
    }
    update();
}

void ElegantCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration d = scaledDecoration();
    d.shadows.clear();
    const QRectF box = rect();
    d.paint(painter, box);
    if (!m_onTap) {
        return;
    }
    const double r = ZoomScope::px(this, m_radius);
    const QPainterPath outline = roundedRectPath(box, CornerRadii::all(r));
    if (m_hovered) {
        painter.fillPath(outline, AppTheme::subtleOverlay(this, kHoverWash));
    }
    if (m_keyboardFocus) {
        painter.fillPath(outline, AppTheme::subtleOverlay(this, kFocusWash));
    }
    m_ripple->paint(painter, outline, AppTheme::subtleOverlay(this, kRippleWash));
    if (m_keyboardFocus) {
        const double w = ZoomScope::px(this, kFocusRingWidth);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::color(AppTheme::accent), w));
        painter.drawPath(roundedRectPath(box.adjusted(w / 2, w / 2, -w / 2, -w / 2),
                                         CornerRadii::all(std::max(0.0, r - w / 2))));
    }
}

void ElegantCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

void ElegantCard::enterEvent(QEnterEvent* event)
{
    if (m_onTap) {
        m_hovered = true;
        update();
    }
    QWidget::enterEvent(event);
}

void ElegantCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void ElegantCard::mousePressEvent(QMouseEvent* event)
{
    if (!m_onTap || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_ripple->start(event->position());
    event->accept();
}

void ElegantCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_onTap) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
}

void ElegantCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_onTap || event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    m_ripple->release();
    event->accept();
    if (rect().contains(event->position().toPoint())) {
        activate();
    }
}

void ElegantCard::keyPressEvent(QKeyEvent* event)
{
    if (m_onTap && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space)) {
        m_ripple->start(QPointF(width() / 2.0, height() / 2.0));
        m_ripple->release();
        event->accept();
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ElegantCard::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason ||
                      event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::ShortcutFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void ElegantCard::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

void ElegantCard::hideEvent(QHideEvent* event)
{
    m_ripple->stop();
    m_hovered = m_pressed = false;
    QWidget::hideEvent(event);
}

void ElegantCard::activate()
{
    // Copy first: the callback may delete the card.
    const auto onTap = m_onTap;
    QPointer<ElegantCard> self(this);
    if (onTap) {
        onTap();
    }
    if (self) {
        Q_EMIT tapped();
    }
}
