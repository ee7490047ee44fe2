#include "theme/ui/ink_ripple.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

InkRipple::InkRipple(QWidget* host)
    : QObject(host)
    , m_host(host)
    , m_growAnimation(new QVariantAnimation(this))
    , m_fadeAnimation(new QVariantAnimation(this))
{
    m_growAnimation->setDuration(kGrowMs);
    m_growAnimation->setEasingCurve(QEasingCurve::OutCubic);
    m_growAnimation->setStartValue(0.0);
    m_growAnimation->setEndValue(1.0);
    connect(m_growAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_grow = v.toDouble();
        m_host->update();
    });
    connect(m_growAnimation, &QVariantAnimation::finished, this, [this] {
        if (!m_held) {
            release();
        }
    });
    m_fadeAnimation->setDuration(kFadeMs);
    m_fadeAnimation->setStartValue(1.0);
    m_fadeAnimation->setEndValue(0.0);
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = v.toDouble();
        m_host->update();
    });
}

void InkRipple::start(const QPointF& centre)
{
    m_fadeAnimation->stop();
    m_growAnimation->stop();
    m_centre = centre;
    m_grow = 0;
    m_opacity = 1;
    m_held = true;
    m_growAnimation->start();
}

void InkRipple::release()
{
    m_held = false;
    if (m_growAnimation->state() == QAbstractAnimation::Running) {
        return; // fades once it has grown
    }
    if (m_opacity > 0 && m_fadeAnimation->state() != QAbstractAnimation::Running) {
        m_fadeAnimation->start();
    }
}

void InkRipple::stop()
{
    m_growAnimation->stop();
    m_fadeAnimation->stop();
    m_held = false;
    m_opacity = 0;
    m_grow = 0;
    m_host->update();
}

bool InkRipple::isRunning() const
{
    return m_growAnimation->state() == QAbstractAnimation::Running ||
           m_fadeAnimation->state() == QAbstractAnimation::Running;
}

void InkRipple::paint(QPainter& painter, const QPainterPath& clip, const QColor& ink) const
{
    if (m_opacity <= 0) {
        return;
    }
    const QRectF r = m_host->rect();
    const double reach = std::hypot(std::max(m_centre.x(), r.width() - m_centre.x()),
                                    std::max(m_centre.y(), r.height() - m_centre.y()));
    const double radius = m_grow * reach;
    if (radius <= 0) {
        return;
    }
    QColor c = ink;
    c.setAlphaF(ink.alphaF() * m_opacity);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    painter.drawEllipse(m_centre, radius, radius);
    painter.restore();
}
