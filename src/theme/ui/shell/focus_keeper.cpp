#include "theme/ui/shell/focus_keeper.h"

#include "theme/ui/overlay_host.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <limits>

namespace {
// A scrolled region takes the focus for its arrow keys; it is no control to land on. A text
// field scrolls its lines too, yet is a control to type in unless it is read-only.
bool isScrolledRegion(const QWidget* w)
{
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        return plain->isReadOnly();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
        return rich->isReadOnly();
    }
    return w->inherits("QAbstractScrollArea");
}

// The controls under `root` that Tab can reach now, in focus-chain order.
QList<QWidget*> focusablesIn(QWidget* root)
{
    QList<QWidget*> list;
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && w->width() > 0 && w->height() > 0 &&
            !isScrolledRegion(w)) {
            list.append(w);
        }
    }
    return list;
}

qint64 distance(const QRect& a, const QRect& b)
{
    const QPoint d = a.center() - b.center();
    return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
}
} // namespace

FocusKeeper::FocusKeeper(OverlayHost* host)
    : QObject(host)
    , m_host(host)
{
    setObjectName(QStringLiteral("FocusKeeper"));
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Remember the control at once: it may go before the queued look runs. A move Qt made
        // because the tracked control went is not remembered; the look below decides.
        if (onPage(now) && now->isVisible() && (!trackedIsGone() || landedOnPurpose(now))) {
            track(now);
        }
        if (m_checkQueued) {
            return;
        }
        m_checkQueued = true;
        // Twice through the queue: a part built in place of the old one is shown by a call
        // its layout queues while it is built, after the focus has already moved.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMetaObject::invokeMethod(
                    this, [this] { check(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    });
}

FocusKeeper* FocusKeeper::install(OverlayHost* host)
{
    if (FocusKeeper* existing = of(host)) {
        return existing;
    }
    return new FocusKeeper(host);
}

FocusKeeper* FocusKeeper::of(const OverlayHost* host)
{
    return host ? host->findChild<FocusKeeper*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == m_host->window()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        m_lastMoveWasChainWalk = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    }
    return QObject::eventFilter(watched, event);
}

bool FocusKeeper::onPage(const QWidget* widget) const
{
    const QWidget* page = m_host->page();
    return widget && page && (widget == page || page->isAncestorOf(widget));
}

bool FocusKeeper::trackedIsGone() const
{
    if (!m_tracking) {
        return false;
    }
    const QWidget* control = m_chain.isEmpty() ? nullptr : m_chain.first().widget.data();
    return !control || !control->isVisible() || !onPage(control);
}

void FocusKeeper::track(QWidget* widget)
{
    m_chain.clear();
    m_kind = {QByteArray(widget->metaObject()->className()), widget->objectName()};
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        m_chain.append(
            Link{w, w->geometry(), QRect(widget->mapTo(w, QPoint(0, 0)), widget->size())});
        if (w == m_host) {
            break;
        }
    }
    m_tracking = true;
}

void FocusKeeper::check()
{
    m_checkQueued = false;
    QWidget* current = QApplication::focusWidget();
    const bool currentOnPage = onPage(current) && current->isVisible();
    if (!trackedIsGone()) {
        if (currentOnPage) {
            track(current);
        }
        return;
    }
    // The focused control went. A control focused on purpose since keeps it.
    if (currentOnPage && landedOnPurpose(current)) {
        track(current);
        return;
    }
    // A dialog or popup holds it: look again when that goes.
    if (current && current->window() == m_host->window() && !onPage(current) &&
        current != m_host->window() && m_host->isAncestorOf(current)) {
        return;
    }
    if (QWidget* target = replacement()) {
        target->setFocus(Qt::OtherFocusReason);
        track(target);
        return;
    }
    m_tracking = false;
    m_chain.clear();
}

QWidget* FocusKeeper::survivor() const
{
    for (qsizetype i = 1; i < m_chain.size(); ++i) {
        QWidget* ancestor = m_chain.at(i).widget;
        if (ancestor && ancestor->isVisible()) {
            return ancestor;
        }
    }
    return nullptr;
}

bool FocusKeeper::landedOnPurpose(const QWidget* widget) const
{
    // Not Qt walking the chain, and inside what is left of the part that held the focus (an
    // editor built in its place); a control elsewhere (a list scrolled to its end) is Qt's pick.
    const QWidget* left = survivor();
    return !m_lastMoveWasChainWalk && left && (left == widget || left->isAncestorOf(widget));
}

QWidget* FocusKeeper::replacement() const
{
    for (qsizetype i = 1; i < m_chain.size(); ++i) {
        QWidget* ancestor = m_chain.at(i).widget;
        if (!ancestor || !ancestor->isVisible()) {
            continue;
        }
        // Where the control and the part that held the focus were, in the ancestor's
        // coordinates: an editor opened in the control's place comes first.
        const QRect controlPlace = m_chain.at(i).control;
        const QRect place = m_chain.at(i - 1).geometry;
        QList<QWidget*> candidates;
        for (QWidget* w : focusablesIn(ancestor)) {
            if (onPage(w)) {
                candidates.append(w);
            }
        }
        if (candidates.isEmpty()) {
            continue;
        }
        const auto at = [ancestor](QWidget* w) {
            return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
        };
        // The control built again: of the old one's kind, where the old part was. The part may
        // sit elsewhere in the ancestor now (a page beside it laid out anew), so of those the
        // nearest to the old control's place.
        if (!m_kind.second.isEmpty()) {
            QWidget* again = nullptr;
            qint64 nearestAgain = std::numeric_limits<qint64>::max();
            for (QWidget* w : candidates) {
                if (w->metaObject()->className() != m_kind.first ||
                    w->objectName() != m_kind.second || !at(w).intersects(place)) {
                    continue;
                }
                if (const qint64 d = distance(at(w), controlPlace); d < nearestAgain) {
                    nearestAgain = d;
                    again = w;
                }
            }
            if (again) {
                return again;
            }
        }
        for (QWidget* w : candidates) {
            if (at(w).intersects(controlPlace)) {
                return w;
            }
        }
        QWidget* nearest = nullptr;
        qint64 best = std::numeric_limits<qint64>::max();
        for (QWidget* w : candidates) {
            if (at(w).intersects(place)) {
                return w;
            }
            if (const qint64 d = distance(at(w), place); d < best) {
                best = d;
                nearest = w;
            }
        }
        return nearest;
    }
    return nullptr;
}
