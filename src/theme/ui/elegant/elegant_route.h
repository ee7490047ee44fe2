#pragma once

#include "theme/ui/overlay_host.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// One modal sheet or dialog in the sheet layer of a window's OverlayHost: the surface (a widget
// covering the whole window that paints its own barrier and handles taps on it), the result it
// ends with, and the open-modal count it holds.
//
// The route ends exactly once: with a value (pop), with nothing (pop without a value, Escape, a
// tap on the barrier, the window closing, the host or the surface being destroyed). Ending
// completes result() and lowers ModalPresence when the route raised it; the surface then leaves
// the host. Interface thread only.
class ElegantRoute final : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Escape and a tap on the barrier end the route without a value (subject to canPop).
        bool dismissible = true;
        // Raise ModalPresence before the surface shows and lower it when the route ends.
        bool countsAsModal = true;
        // What Escape does instead of requestDismiss(), for a surface that closes itself (with
        // its own exit) on Escape while a tap on its barrier does nothing. Empty: dismiss.
        std::function<void()> onEscape;
    };

    // Pushes `surface` into the sheet layer of the host around `context` and takes it over; the
    // route is a child of the surface. Null (and the surface deleted) when `context` has no
    // host: the caller resolves to nothing.
    [[nodiscard]] static ElegantRoute* open(QWidget* context, QWidget* surface, Options options);
    // The route whose surface holds `widget`, or null.
    [[nodiscard]] static ElegantRoute* of(const QWidget* widget);

    ~ElegantRoute() override;

    // Ends the route with `value`; an invalid QVariant ends it without one. False when it had
    // already ended. Ignores canPop (the content decided).
    bool pop(const QVariant& value = {});
    // Ends the route unless canPop refuses; false when nothing was popped.
    bool maybePop(const QVariant& value = {});
    // The route's own pop rule for maybePop, Escape and barrier taps. Default: always.
    void setCanPop(std::function<bool()> canPop);

    // What a tap on the barrier or Escape does: maybePop() without a value when dismissible.
    void requestDismiss();

    [[nodiscard]] bool isFinished() const { return m_finished; }
    [[nodiscard]] bool isDismissible() const { return m_options.dismissible; }
    [[nodiscard]] QWidget* surface() const;
    [[nodiscard]] OverlayHost* host() const { return m_host; }

    // The value the route ended with; nothing when it ended without one. Valid after the end
    // too (later awaiters get the stored value).
    [[nodiscard]] QCoro::Task<std::optional<QVariant>> result() const;

Q_SIGNALS:
    // Emitted once, synchronously, when the route ends (before the surface leaves).
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ElegantRoute(OverlayHost* host, QWidget* surface, Options options);
    void finish(std::optional<QVariant> value);
    [[nodiscard]] bool isTopEntry() const;

    struct Shared;
    QPointer<OverlayHost> m_host;
    QPointer<OverlayHost::Entry> m_entry;
    QPointer<QWidget> m_window;
    Options m_options;
    std::function<bool()> m_canPop;
    std::shared_ptr<Shared> m_shared;
    bool m_finished = false;
};

// The route's value as a T: nothing when the route ended without a value or with a value of
// another type.
template <typename T>
[[nodiscard]] std::optional<T> elegantRouteValue(const std::optional<QVariant>& value)
{
    if constexpr (std::is_same_v<T, QVariant>) {
        return value;
    } else {
        if (!value || value->metaType() != QMetaType::fromType<T>()) {
            return std::nullopt;
        }
        return value->value<T>();
    }
}
