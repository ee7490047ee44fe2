#include "theme/ui/elegant/elegant_route.h"

#include "theme/ui/elegant/elegant_exit_ghost.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/modal_presence.h"
#include "utils/shared_result.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

struct ElegantRoute::Shared {
    SharedResult<std::optional<QVariant>> result;
};

ElegantRoute* ElegantRoute::open(QWidget* context, QWidget* surface, Options options)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host || !surface) {
        debugPrint(lcUi(), QStringLiteral("[ElegantRoute] no overlay host; nothing opened"));
        delete surface;
        return nullptr;
    }
    if (options.countsAsModal) {
        ModalPresence::instance().enter();
    }
    return new ElegantRoute(host, surface, options);
}

ElegantRoute* ElegantRoute::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* route = w->findChild<ElegantRoute*>(QString(), Qt::FindDirectChildrenOnly)) {
            return route;
        }
    }
    return nullptr;
}

ElegantRoute::ElegantRoute(OverlayHost* host, QWidget* surface, Options options)
    : QObject(surface)
    , m_host(host)
    , m_options(options)
    , m_shared(std::make_shared<Shared>())
{
    OverlayHost::Options entry;
    entry.modal = true;
    // Barrier taps and Escape are handled here so that canPop can refuse them; the host's own
    // handling would remove the entry regardless.
    entry.dismissOnBarrier = false;
    entry.dismissOnEscape = false;
    m_entry = host->push(OverlayHost::Layer::sheet, surface, std::move(entry));
    m_window = host->window();
    m_window->installEventFilter(this);
    // Installed after the host's own filter, so it sees Escape first.
    qApp->installEventFilter(this);
}

ElegantRoute::~ElegantRoute()
{
    qApp->removeEventFilter(this);
    // The surface went without an end (host destroyed, surface deleted): end with nothing.
    finish(std::nullopt);
}

bool ElegantRoute::pop(const QVariant& value)
{
    if (m_finished) {
        return false;
    }
    finish(value.isValid() ? std::optional<QVariant>(value) : std::nullopt);
    if (m_host && m_entry) {
        ElegantExitGhost::play(m_host, surface());
        m_host->remove(m_entry);
    }
    return true;
}

bool ElegantRoute::maybePop(const QVariant& value)
{
    if (m_finished || (m_canPop && !m_canPop())) {
        return false;
    }
    return pop(value);
}

void ElegantRoute::setCanPop(std::function<bool()> canPop)
{
    m_canPop = std::move(canPop);
}

void ElegantRoute::requestDismiss()
{
    if (m_options.dismissible) {
        maybePop();
    }
}

QWidget* ElegantRoute::surface() const
{
    return qobject_cast<QWidget*>(parent());
}

QCoro::Task<std::optional<QVariant>> ElegantRoute::result() const
{
    // The shared state, not `this`: the route may be gone before the awaiter resumes.
    const auto shared = m_shared;
    std::optional<QVariant> value = co_await shared->result.wait();
    co_return value;
}

void ElegantRoute::finish(std::optional<QVariant> value)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    qApp->removeEventFilter(this);
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    if (m_options.countsAsModal) {
        ModalPresence::instance().exit();
    }
    m_shared->result.complete(std::move(value));
    Q_EMIT finished();
}

bool ElegantRoute::isTopEntry() const
{
    if (!m_host || !m_entry) {
        return false;
    }
    const QList<OverlayHost::Entry*> entries = m_host->entries();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const auto layer = (*it)->layer();
        if (layer == OverlayHost::Layer::sheet || layer == OverlayHost::Layer::popup) {
            return *it == m_entry;
        }
    }
    return false;
}

bool ElegantRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (m_finished) {
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous()) {
        // The window closed or was hidden by the program (maybe inside its destructor): end
        // without a value and without an exit picture.
        finish(std::nullopt);
        if (m_host && m_entry) {
            m_host->remove(m_entry);
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape && key->key() != Qt::Key_Back) {
        return QObject::eventFilter(watched, event);
    }
    bool ours = false;
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
        ours = widget->window() == m_window;
    } else if (auto* handle = qobject_cast<QWindow*>(watched)) {
        ours = m_window && handle == m_window->windowHandle();
    }
    if (!ours || !isTopEntry()) {
        return QObject::eventFilter(watched, event);
    }
    // A route that refuses Escape still swallows it: nothing beneath a modal closes instead.
    if (m_options.onEscape) {
        // A copy: the surface may close, and delete this route, inside the call.
        const std::function<void()> onEscape = m_options.onEscape;
        onEscape();
    } else {
        requestDismiss();
    }
    return true;
}
