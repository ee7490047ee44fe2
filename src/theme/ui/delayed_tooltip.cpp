#include "theme/ui/delayed_tooltip.h"

#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

DelayedTooltip::DelayedTooltip(QWidget* widget, int delayMs)
    : QObject(widget)
    , m_widget(widget)
{
    setObjectName(QStringLiteral("DelayedTooltip"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &DelayedTooltip::show);
    widget->installEventFilter(this);
}

DelayedTooltip* DelayedTooltip::install(QWidget* widget, int delayMs)
{
    if (!widget) {
        return nullptr;
    }
    if (DelayedTooltip* existing = of(widget)) {
        existing->m_timer.setInterval(delayMs);
        return existing;
    }
    return new DelayedTooltip(widget, delayMs);
}

DelayedTooltip* DelayedTooltip::of(const QWidget* widget)
{
    return widget ? widget->findChild<DelayedTooltip*>(QStringLiteral("DelayedTooltip"),
                                                       Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool DelayedTooltip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ToolTip:
        // The platform's own tooltip, after its own delay: this one decides instead.
        return true;
    case QEvent::Enter:
        m_hovered = true;
        m_globalPos = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        m_timer.start();
        break;
    case QEvent::MouseMove:
        m_globalPos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        cancel();
        break;
    default:
        break;
    }
    return false;
}

void DelayedTooltip::show()
{
    if (!m_widget || !m_hovered || !m_widget->isVisible() || m_widget->toolTip().isEmpty()) {
        return;
    }
    QToolTip::showText(m_globalPos, m_widget->toolTip(), m_widget, m_widget->rect(),
                       m_widget->toolTipDuration());
}

void DelayedTooltip::cancel()
{
    m_hovered = false;
    m_timer.stop();
    if (m_widget && QToolTip::isVisible() && QToolTip::text() == m_widget->toolTip()) {
        QToolTip::hideText();
    }
}
