#include "widgets/chat/message_hover_actions.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>
#include <QVariantAnimation>

MessageHoverActions::MessageHoverActions(QWidget* child, QWidget* actions, Qt::Alignment alignment,
                                         QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_alignment(alignment & Qt::AlignHorizontal_Mask)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (m_child) {
        m_column->addWidget(m_child, 0, m_alignment);
    }
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_effect) {
            m_effect->setOpacity(value.toDouble());
        }
    });
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    setActions(actions);
}

MessageHoverActions::~MessageHoverActions()
{
    disconnect(m_focusConnection);
}

double MessageHoverActions::actionsOpacity() const
{
    return m_effect ? m_effect->opacity() : 0.0;
}

void MessageHoverActions::setActions(QWidget* actions)
{
    if (m_actions == actions) {
        return;
    }
    m_fade->stop();
    if (m_actions) {
        m_actions->hide();
        m_actions->deleteLater();
    }
    m_actions = actions;
    if (!m_actions) {
        return;
    }
    m_effect = new QGraphicsOpacityEffect(m_actions);
    m_actions->setGraphicsEffect(m_effect);
    m_column->addWidget(m_actions, 0, m_alignment);
    syncShown(false);
}

void MessageHoverActions::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void MessageHoverActions::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void MessageHoverActions::setHovering(bool hovering)
{
    if (m_hovering == hovering) {
        return;
    }
    m_hovering = hovering;
    syncShown(true);
}

void MessageHoverActions::onFocusChanged(QWidget* now)
{
    // Tabbing onto an action shows the row, as the pointer would.
    const bool inside = now && m_actions && m_actions->isAncestorOf(now);
    if (inside == m_focusInside) {
        return;
    }
    m_focusInside = inside;
    syncShown(true);
}

void MessageHoverActions::syncShown(bool animate)
{
    if (!m_actions || !m_effect) {
        return;
    }
    const bool shown = m_hovering || m_focusInside;
    // Hidden actions stay focusable from the keyboard but take no clicks.
    // Each widget's own setting comes back when the row shows again.
    static const char* const kOwnSetting = "hoverActionsOwnTransparency";
    QList<QWidget*> widgets = m_actions->findChildren<QWidget*>();
    widgets.prepend(m_actions);
    for (QWidget* w : widgets) {
        const QVariant own = w->property(kOwnSetting);
        if (!shown && !own.isValid()) {
            w->setProperty(kOwnSetting, w->testAttribute(Qt::WA_TransparentForMouseEvents));
            w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        } else if (shown && own.isValid()) {
            w->setAttribute(Qt::WA_TransparentForMouseEvents, own.toBool());
            w->setProperty(kOwnSetting, QVariant());
        }
    }
    const double target = shown ? 1.0 : 0.0;
    m_fade->stop();
    if (!animate || !isVisible()) {
        m_effect->setOpacity(target);
        return;
    }
    m_fade->setStartValue(m_effect->opacity());
    m_fade->setEndValue(target);
    m_fade->start();
}
