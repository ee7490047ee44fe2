#include "theme/ui/kit/list_host.h"

#include "theme/ui/pagination/lazy_list_view.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

ListHost::ListHost(PageStates::Builders builders, QWidget* parent)
    : QWidget(parent)
    , m_states(new PageStates(std::move(builders)))
    , m_pull(new PullToRefresh(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_states);
    connect(m_states, &PageStates::phaseChanged, this, [this] { adopt(m_states->current()); });
}

PullToRefresh::Action ListHost::trackedAction() const
{
    if (!m_action) {
        return {};
    }
    // Counts the refreshes running, wherever they were started, for isRefreshing().
    const QPointer<ListHost> self(const_cast<ListHost*>(this));
    const PullToRefresh::Action action = m_action;
    return [self, action]() -> QCoro::Task<void> {
        if (self) {
            ++self->m_running;
            Q_EMIT self->refreshingChanged();
        }
        try {
            co_await action();
        } catch (...) {
            if (self) {
                --self->m_running;
                Q_EMIT self->refreshingChanged();
            }
            throw;
        }
        if (self) {
            --self->m_running;
            Q_EMIT self->refreshingChanged();
        }
    };
}

void ListHost::setOnRefresh(PullToRefresh::Action action)
{
    m_action = std::move(action);
    m_pull->setAction(trackedAction());
    adopt(m_states->current());
}

void ListHost::adopt(QWidget* phase)
{
    if (m_watched) {
        m_watched->viewport()->removeEventFilter(this);
        m_watched = nullptr;
    }
    if (!phase || !m_action) {
        return;
    }
    if (auto* list = qobject_cast<LazyListView*>(phase)) {
        list->setOnRefresh(trackedAction());
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(phase)) {
        m_watched = area;
        area->viewport()->installEventFilter(this);
    }
}

void ListHost::refresh()
{
    auto* list = qobject_cast<LazyListView*>(m_states->current());
    if (list && list->isRefreshing()) {
        return;
    }
    if (list) {
        list->triggerRefresh();
    } else {
        m_pull->trigger();
    }
}

bool ListHost::isRefreshing() const
{
    return m_running > 0;
}

bool ListHost::enclosingAtTop() const
{
    for (const QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
            const QScrollBar* bar = area->verticalScrollBar();
            if (bar->value() > bar->minimum()) {
                return false;
            }
        }
    }
    return true;
}

void ListHost::wheelEvent(QWheelEvent* event)
{
    // A step no phase took: the phase does not scroll. A list of rows pulls by its own gesture
    // (or, made not to scroll, not at all). In a page body that scrolls, the host pulls only
    // while that body is at its top: further down the step scrolls the body back up.
    if (!qobject_cast<LazyListView*>(m_states->current()) && enclosingAtTop() &&
        m_pull->pull(event)) {
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

bool ListHost::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && m_watched && watched == m_watched->viewport()) {
        const QScrollBar* bar = m_watched->verticalScrollBar();
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (bar->value() == bar->minimum() && m_pull->pull(wheel)) {
            return true;
        }
        m_pull->reset();
    }
    return QWidget::eventFilter(watched, event);
}

void ListHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pull->place();
}
