#include "theme/ui/toast_queue.h"

#include "theme/ui/overlay_host.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/toast_stack.h"

#include <QHash>
#include <QPointer>

namespace {

struct QueueState {
    QList<ToastQueue::Item> items;
    QHash<const OverlayHost*, QPointer<OverlayHost::Entry>> entries;
};

QueueState& state()
{
    static QueueState s;
    return s;
}

ToastStack* stackOf(const OverlayHost::Entry* entry)
{
    return entry ? qobject_cast<ToastStack*>(entry->content()) : nullptr;
}

} // namespace

void ToastQueue::show(QWidget* context, const QString& title, const QString& message,
                      ToastVariant variant, QList<ToastAction> actions,
                      std::chrono::milliseconds duration, ToastBuilder builder)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
        return;
    }
    QStringList labels;
    for (const auto& action : actions) {
        labels.append(action.label);
    }
    auto item = std::make_shared<const ToastItem>(
        ToastItem{title, message, variant, std::move(actions), duration, std::move(builder), host});
    auto& s = state();
    s.items.append(item);
    ToastLog::record({context, title, message, variant, duration, labels});

    QPointer<OverlayHost::Entry>& entry = s.entries[host];
    if (ToastStack* stack = stackOf(entry)) {
        stack->rebuild();
        return;
    }
    const QPointer<OverlayHost> stackHost(host);
    auto* stack = new ToastStack(
        host, [stackHost] { return items(stackHost.data()); },
        [](const Item& item) { dismiss(item); });
    const QPointer<ToastStack> guard(stack);
    OverlayHost::Options options;
    options.dismissOnEscape = false;
    options.placement = [guard](const QSize& hostSize) {
        return guard ? guard->placementFor(hostSize) : QRect();
    };
    entry = host->push(OverlayHost::Layer::toast, stack, std::move(options));
    stack->rebuild();
    // The window went away with its toasts still up: their timers died with them, so they
    // must not come back in a later entry.
    // A widget reports its destruction before the pointers to it are cleared: compare.
    QObject::connect(entry.data(), &QObject::destroyed,
                     [key = static_cast<const OverlayHost*>(host)](QObject* gone) {
                         const QPointer<OverlayHost::Entry> current = state().entries.value(key);
                         if (!current || current.data() == gone) {
                             hostGone(key);
                         }
                     });
}

void ToastQueue::dismiss(const Item& item)
{
    auto& s = state();
    if (!item || !s.items.removeOne(item)) {
        return;
    }
    const OverlayHost* key = item->host.data();
    const QPointer<OverlayHost::Entry> entry = s.entries.value(key);
    if (!entry) {
        return;
    }
    if (!items(key).isEmpty()) {
        if (ToastStack* stack = stackOf(entry)) {
            stack->rebuild();
        }
        return;
    }
    s.entries.remove(key);
    if (item->host) {
        item->host->remove(entry);
    }
}

QList<ToastQueue::Item> ToastQueue::items(const OverlayHost* host)
{
    QList<Item> list;
    for (const Item& item : std::as_const(state().items)) {
        if (item->host.data() == host) {
            list.append(item);
        }
    }
    return list;
}

QList<ToastQueue::Item> ToastQueue::items()
{
    return state().items;
}

void ToastQueue::hostGone(const OverlayHost* host)
{
    auto& s = state();
    s.entries.remove(host);
    s.items.removeIf([host](const Item& item) { return !item->host || item->host.data() == host; });
}
