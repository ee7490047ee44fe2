#include "theme/ui/elegant/elegant_exit_ghost.h"

#include <QPainter>
#include <QVariantAnimation>

void ElegantExitGhost::play(QWidget* host, QWidget* surface)
{
    if (!host || !surface || !host->isVisible() || !surface->isVisible()) {
        return;
    }
    const auto* shape = dynamic_cast<const ElegantExitShape*>(surface);
    if (!shape) {
        return;
    }
    auto* ghost =
        new ElegantExitGhost(host, surface->grab(), shape->exitSlide(), shape->exitDurationMs());
    ghost->setGeometry(QRect(surface->mapTo(host, QPoint(0, 0)), surface->size()));
    ghost->show();
    // Where the surface's entry was: under anything pushed above it.
    QWidget* entry = surface->parentWidget() == host ? surface : surface->parentWidget();
    ghost->stackUnder(entry);
}

ElegantExitGhost::ElegantExitGhost(QWidget* host, QPixmap picture, QRect slide, int durationMs)
    : QWidget(host)
    , m_picture(std::move(picture))
    , m_slide(slide)
{
    setObjectName(QStringLiteral("ElegantExitGhost"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::InCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    m_animation->start();
}

void ElegantExitGhost::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const double dpr = m_picture.devicePixelRatio();
    if (m_slide.isEmpty()) {
        painter.setOpacity(1.0 - m_t);
        painter.drawPixmap(0, 0, m_picture);
        return;
    }
    painter.save();
    QRegion backdrop(rect());
    backdrop -= m_slide;
    painter.setClipRegion(backdrop);
    painter.setOpacity(1.0 - m_t);
    painter.drawPixmap(0, 0, m_picture);
    painter.restore();
    const QRectF source(QPointF(m_slide.topLeft()) * dpr, QSizeF(m_slide.size()) * dpr);
    const QRectF target(QRectF(m_slide).translated(0, m_t * m_slide.height()));
    painter.drawPixmap(target, m_picture, source);
}
