#include "theme/ui/shell/router_navigator.h"

#include <QApplication>

#include "state/navigator_observer.h"
#include "theme/ui/shell/page_transition_animator.h"

#include <QApplication>
#include <QResizeEvent>

#include <algorithm>

RouterNavigator::RouterNavigator(const QString& debugLabel, QWidget* parent)
    : QWidget(parent)
    , m_debugLabel(debugLabel)
    , m_animator(new PageTransitionAnimator(this))
{
    setObjectName(QStringLiteral("RouterNavigator_") + debugLabel);
    connect(m_animator, &PageTransitionAnimator::finished, this, [this] { dropRetired(); });
}

RouterNavigator::~RouterNavigator()
{
    // Observers are not told of the stack's end: they may be gone already.
    m_observers.clear();
}

void RouterNavigator::adopt(QWidget* widget)
{
    if (widget->parentWidget() != this) {
        widget->setParent(this);
    }
    widget->setGeometry(rect());
}

QWidget* RouterNavigator::topWidget() const
{
    return m_pages.empty() ? nullptr : m_pages.back().widget.data();
}

QList<QWidget*> RouterNavigator::widgets() const
{
    QList<QWidget*> out;
    for (const Entry& entry : m_pages) {
        out.append(entry.widget.data());
    }
    return out;
}

std::optional<QString> RouterNavigator::currentLocation() const
{
    for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it) {
        if (it->location) {
            return it->location;
        }
    }
    return std::nullopt;
}

void RouterNavigator::show(QWidget* from, QWidget* to,
                           const std::optional<PageTransition>& transition, bool forward)
{
    // Focus inside a page that goes away moves to the page that comes, not on to whatever
    // control follows in the window (the caption buttons), as hiding the page would do.
    QWidget* focus = QApplication::focusWidget();
    const bool handFocus =
        to && to != from && focus && isAncestorOf(focus) && focus != to && !to->isAncestorOf(focus);
    const auto takeFocus = [to, handFocus] {
        // A page that put the focus in a control of its own as it was shown keeps it there.
        const QWidget* now = QApplication::focusWidget();
        const bool placed = now && to->isAncestorOf(now);
        if (handFocus && to->isVisible() && !placed) {
            to->setFocus(Qt::OtherFocusReason);
        }
    };
    for (const Entry& entry : m_pages) {
        if (entry.widget && entry.widget != to && entry.widget != from) {
            entry.widget->hide();
        }
    }
    if (!to) {
        dropRetired();
        return;
    }
    if (transition && from && from != to && isVisible()) {
        m_animator->run(from, to, *transition,
                        forward ? PageTransitionAnimator::Direction::forward
                                : PageTransitionAnimator::Direction::reverse);
        takeFocus();
        return;
    }
    m_animator->finish();
    to->setGeometry(rect());
    to->show();
    takeFocus();
    if (from && from != to) {
        from->hide();
    }
    dropRetired();
}

void RouterNavigator::retire(QWidget* widget)
{
    if (widget) {
        m_retired.append(widget);
    }
}

void RouterNavigator::dropRetired()
{
    if (m_animator->isRunning()) {
        return;
    }
    const auto retired = std::exchange(m_retired, {});
    for (const QPointer<QWidget>& widget : retired) {
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
}

void RouterNavigator::push(Page page)
{
    if (!page.widget) {
        return;
    }
    QWidget* from = topWidget();
    adopt(page.widget);
    m_pages.push_back({page.widget, std::move(page.location), page.transition});
    show(from, page.widget, page.transition, true);
    for (NavigatorObserver* observer : m_observers) {
        observer->didPush();
    }
    Q_EMIT stackChanged();
}

void RouterNavigator::replaceAll(std::vector<Page> pages)
{
    QWidget* from = topWidget();
    std::vector<Entry> next;
    for (Page& page : pages) {
        if (!page.widget) {
            continue;
        }
        adopt(page.widget);
        next.push_back({page.widget, std::move(page.location), page.transition});
    }
    const int removed = static_cast<int>(m_pages.size());
    for (const Entry& entry : m_pages) {
        const bool kept = std::any_of(next.begin(), next.end(),
                                      [&](const Entry& e) { return e.widget == entry.widget; });
        if (!kept) {
            retire(entry.widget);
        }
    }
    m_pages = std::move(next);
    QWidget* to = topWidget();
    show(from, to, m_pages.empty() ? std::nullopt : m_pages.back().transition, true);
    // As a navigator reports a stack replaced page by page: every old route removed, every new
    // one pushed.
    for (NavigatorObserver* observer : m_observers) {
        for (int i = 0; i < removed; ++i) {
            observer->didRemove();
        }
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            observer->didPush();
        }
    }
    Q_EMIT stackChanged();
}

bool RouterNavigator::pop()
{
    if (!canPop()) {
        return false;
    }
    Entry leaving = m_pages.back();
    m_pages.pop_back();
    retire(leaving.widget);
    show(leaving.widget, topWidget(), leaving.transition, false);
    for (NavigatorObserver* observer : m_observers) {
        observer->didPop();
    }
    Q_EMIT stackChanged();
    return true;
}

bool RouterNavigator::popUntil(const QWidget* widget)
{
    const bool onStack = std::any_of(m_pages.begin(), m_pages.end(),
                                     [&](const Entry& e) { return e.widget == widget; });
    if (!onStack) {
        return false;
    }
    while (topWidget() != widget && pop()) {
    }
    return true;
}

void RouterNavigator::addObserver(NavigatorObserver* observer)
{
    if (observer && !m_observers.contains(observer)) {
        m_observers.append(observer);
    }
}

void RouterNavigator::removeObserver(NavigatorObserver* observer)
{
    m_observers.removeAll(observer);
}

RouterNavigator* RouterNavigator::nearestOf(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* navigator = qobject_cast<RouterNavigator*>(const_cast<QWidget*>(at))) {
            return navigator;
        }
    }
    return nullptr;
}

void RouterNavigator::finishTransitions()
{
    m_animator->finish();
    dropRetired();
}

void RouterNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_animator->isRunning()) {
        for (const Entry& entry : m_pages) {
            if (entry.widget) {
                entry.widget->setGeometry(rect());
            }
        }
    }
}
