#include "theme/ui/shell/page_transition_animator.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

PageTransitionAnimator::PageTransitionAnimator(QWidget* host)
    : QObject(host)
    , m_host(host)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { complete(); });
}

PageTransitionAnimator::~PageTransitionAnimator() = default;

void PageTransitionAnimator::run(QWidget* from, QWidget* to, const PageTransition& transition,
                                 Direction direction)
{
    finish();
    if (!m_host || !to) {
        return;
    }
    m_from = from;
    m_to = to;
    m_transition = transition;
    const bool forward = direction == Direction::forward;
    m_moving = forward ? to : from;
    m_running = true;

    const QRect full = m_host->rect();
    to->setGeometry(full);
    to->show();
    if (!m_moving || from == to) {
        complete();
        return;
    }
    if (from) {
        from->setGeometry(full);
        from->show();
    }
    if (m_transition.fades) {
        m_moving->setGraphicsEffect(new QGraphicsOpacityEffect(m_moving));
    }
    m_moving->raise();

    const double start = forward ? 0.0 : 1.0;
    apply(start);
    m_animation->setStartValue(start);
    m_animation->setEndValue(1.0 - start);
    m_animation->setDuration(
        static_cast<int>(forward ? m_transition.forward.count() : m_transition.reverse.count()));
    m_animation->start();
}

void PageTransitionAnimator::finish()
{
    if (!m_running) {
        return;
    }
    m_animation->stop();
    complete();
}

bool PageTransitionAnimator::isRunning() const
{
    return m_running;
}

void PageTransitionAnimator::apply(double t)
{
    if (!m_running || !m_host || !m_moving) {
        return;
    }
    const QRect full = m_host->rect();
    const double scale = m_transition.scaleAt(t);
    const QSizeF size(full.width() * scale, full.height() * scale);
    const QPointF offset = m_transition.offsetAt(t);
    const QPointF topLeft(
        full.x() + (full.width() - size.width()) / 2.0 + offset.x() * full.width(),
        full.y() + (full.height() - size.height()) / 2.0 + offset.y() * full.height());
    m_moving->setGeometry(QRectF(topLeft, size).toRect());
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_moving->graphicsEffect())) {
        effect->setOpacity(m_transition.opacityAt(t));
    }
}

void PageTransitionAnimator::complete()
{
    if (!m_running) {
        return;
    }
    m_running = false;
    if (m_moving && m_transition.fades) {
        // Deletes the effect; a page left with one would draw through an offscreen buffer.
        m_moving->setGraphicsEffect(nullptr);
    }
    if (m_from && m_from != m_to) {
        m_from->hide();
        if (m_host) {
            m_from->setGeometry(m_host->rect());
        }
    }
    if (m_to && m_host) {
        m_to->setGeometry(m_host->rect());
        m_to->show();
    }
    m_from.clear();
    m_to.clear();
    m_moving.clear();
    Q_EMIT finished();
}
