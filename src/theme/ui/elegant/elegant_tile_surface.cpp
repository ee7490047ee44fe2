#include "theme/ui/elegant/elegant_tile_surface.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/zoom_scope.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

ElegantTileSurface::ElegantTileSurface(QColor accent, int animationMs, QWidget* parent)
    : ElegantPressable(parent)
    , m_accent(accent)
    , m_animationMs(animationMs)
{
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_mix = value.toDouble();
        update();
    });
}

void ElegantTileSurface::setAccent(QColor accent)
{
    m_accent = accent;
    update();
}

void ElegantTileSurface::setSelected(bool selected)
{
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    lookChanged();
    update();
}

void ElegantTileSurface::setDimmed(bool dimmed)
{
    if (m_dimmed == dimmed) {
        return;
    }
    m_dimmed = dimmed;
    update();
    for (QWidget* child : findChildren<QWidget*>()) {
        child->update();
    }
}

void ElegantTileSurface::setFilledWhenSelected(bool filled)
{
    m_filled = filled;
    update();
}

double ElegantTileSurface::paintOpacity() const
{
    return m_dimmed ? kDimmedOpacity : 1.0;
}

void ElegantTileSurface::addFollower(QWidget* follower)
{
    m_followers.append(follower);
}

void ElegantTileSurface::animateTo(double target)
{
    Motion::run(m_animation, m_mix, target, m_animationMs, QEasingCurve::OutCubic);
}

void ElegantTileSurface::enterEvent(QEnterEvent* event)
{
    ElegantPressable::enterEvent(event);
    animateTo(1.0);
    lookChanged();
}

void ElegantTileSurface::leaveEvent(QEvent* event)
{
    ElegantPressable::leaveEvent(event);
    animateTo(0.0);
    lookChanged();
}

void ElegantTileSurface::childEvent(QChildEvent* event)
{
    ElegantPressable::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) {
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void ElegantTileSurface::lookChanged()
{
    for (const QPointer<QWidget>& follower : m_followers) {
        if (follower) {
            follower->update();
        }
    }
}

void ElegantTileSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(paintOpacity());
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isPressed()) {
        const double dx = box.width() * (1 - kPressedScale) / 2;
        const double dy = box.height() * (1 - kPressedScale) / 2;
        box.adjust(dx, dy, -dx, -dy);
    }
    const double radius = ZoomScope::px(this, m_radius);
    const double hover = reacts() ? m_mix : 0.0;
    QColor fill = AppTheme::bgCard(this);
    QColor border = AppTheme::bdrLight(this);
    if (m_selected && m_filled) {
        fill = m_accent;
        border = m_accent;
    } else if (m_selected) {
        fill = AppTheme::accentBgTint(this, m_accent);
        border = m_accent;
    } else if (hover > 0) {
        const QColor accent = m_accent;
        border = QColor::fromRgbF(border.redF() + (accent.redF() - border.redF()) * hover,
                                  border.greenF() + (accent.greenF() - border.greenF()) * hover,
                                  border.blueF() + (accent.blueF() - border.blueF()) * hover,
                                  border.alphaF() + (accent.alphaF() - border.alphaF()) * hover);
    }
    if (!AppTheme::isDark(this) && hover > 0 && !m_selected) {
        // The light theme's deeper shadow while hovered.
        for (int i = 3; i >= 1; --i) {
            const double spread = ZoomScope::px(this, i * 1.5);
            painter.setPen(Qt::NoPen);
            painter.setBrush(
                AppTheme::withOpacity(AppTheme::tokens(this).shadowInk, 0.025 * hover));
            painter.drawRoundedRect(box.adjusted(-spread, -spread + ZoomScope::px(this, 2), spread,
                                                 spread + ZoomScope::px(this, 2)),
                                    radius + spread, radius + spread);
        }
    }
    painter.setPen(QPen(border, ZoomScope::px(this, m_selected ? 1.5 : 1.0)));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    paintPressable(painter, box, m_radius);
}

ElegantIconBubble::ElegantIconBubble(const AppIcon& icon, QColor accent, double size,
                                     QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_accent(accent)
    , m_size(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ElegantIconBubble::sizeHint() const
{
    const int s = ZoomScope::pxi(this, m_size);
    return {s, s};
}

void ElegantIconBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::accentBgTint(this, m_accent));
    painter.drawEllipse(box);
    const double side = box.width() * 0.5;
    AppIcons::paint(painter,
                    QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
                    m_icon, AppTheme::accentText(this, m_accent));
}
