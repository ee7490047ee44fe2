#include "widgets/chat/expandable_reveal.h"

#include "theme/ui/motion_curves.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <cmath>

ExpandableReveal::ExpandableReveal(int durationMs, QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(easeOutCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { applyProgress(m_open); });
    hide();
}

void ExpandableReveal::setContent(QWidget* content)
{
    if (m_content == content) {
        return;
    }
    if (m_content) {
        m_content->removeEventFilter(this);
        m_fade = nullptr;
        delete m_content;
    }
    m_content = content;
    if (content) {
        content->setParent(this);
        content->installEventFilter(this);
        content->show();
    }
    applyProgress(m_progress);
}

bool ExpandableReveal::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void ExpandableReveal::setOpen(bool open, bool animate)
{
    if (open == m_open && !isAnimating()) {
        return;
    }
    m_open = open;
    m_animation->stop();
    if (!animate || !window()->isVisible()) {
        applyProgress(open ? 1 : 0);
        return;
    }
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(open ? 1.0 : 0.0);
    m_animation->start();
}

int ExpandableReveal::contentHeight(int width) const
{
    if (!m_content) {
        return 0;
    }
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                          : m_content->sizeHint().height();
}

QSize ExpandableReveal::sizeHint() const
{
    if (!m_content || m_progress <= 0) {
        return {0, 0};
    }
    const QSize hint = m_content->sizeHint();
    return {hint.width(), static_cast<int>(std::ceil(hint.height() * m_progress))};
}

QSize ExpandableReveal::minimumSizeHint() const
{
    return {0, 0};
}

int ExpandableReveal::heightForWidth(int width) const
{
    if (m_progress <= 0) {
        return 0;
    }
    return static_cast<int>(std::ceil(contentHeight(width) * m_progress));
}

void ExpandableReveal::applyProgress(double progress)
{
    m_progress = progress;
    const bool moving = progress > 0 && progress < 1;
    if (m_content) {
        if (moving && !m_fade) {
            m_fade = new QGraphicsOpacityEffect(m_content);
            m_content->setGraphicsEffect(m_fade);
        } else if (!moving && m_fade) {
            // Only for the movement: the settled detail paints as usual.
            m_content->setGraphicsEffect(nullptr);
            m_fade = nullptr;
        }
        if (m_fade) {
            m_fade->setOpacity(progress);
        }
    }
    setVisible(progress > 0);
    updateGeometry();
    placeContent();
}

void ExpandableReveal::placeContent()
{
    if (m_content) {
        m_content->setGeometry(0, 0, width(), contentHeight(width()));
    }
}

void ExpandableReveal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

bool ExpandableReveal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeContent();
    }
    return QWidget::eventFilter(watched, event);
}
