#include "theme/ui/shell/animated_width_box.h"
#include "theme/motion.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <cmath>

AnimatedWidthBox::AnimatedWidthBox(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        apply(m_target);
        Q_EMIT settled();
    });
    apply(0);
}

void AnimatedWidthBox::setChild(QWidget* child)
{
    if (m_child == child) {
        return;
    }
    if (m_child) {
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(0, 0, int(std::lround(m_contentWidth)), height());
        child->show();
    }
}

void AnimatedWidthBox::setContentWidth(double width)
{
    m_contentWidth = width;
    if (m_child) {
        m_child->setGeometry(0, 0, int(std::lround(width)), height());
    }
}

void AnimatedWidthBox::setTargetWidth(double width, bool animate)
{
    if (width == m_target &&
        (m_animation->state() == QAbstractAnimation::Running || m_current == width)) {
        return;
    }
    m_target = width;
    m_animation->stop();
    if (!animate || !isVisible() || m_current == width) {
        apply(width);
        Q_EMIT settled();
        return;
    }
    Motion::run(m_animation, m_current, width, kDurationMs, QEasingCurve::OutCubic);
}

bool AnimatedWidthBox::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize AnimatedWidthBox::sizeHint() const
{
    return {int(std::lround(m_current)), 0};
}

void AnimatedWidthBox::apply(double width)
{
    m_current = width;
    setFixedWidth(int(std::lround(width)));
}

void AnimatedWidthBox::resizeEvent(QResizeEvent*)
{
    if (m_child) {
        m_child->setGeometry(0, 0, int(std::lround(m_contentWidth)), height());
    }
}
