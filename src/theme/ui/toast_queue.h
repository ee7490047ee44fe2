#pragma once

#include "theme/ui/toast_item.h"

#include <QList>
#include <QString>

#include <chrono>
#include <memory>

class OverlayHost;
class QWidget;

// The process-wide list of shown toasts, oldest first. Each window's root overlay that shows
// toasts holds one entry in its toast layer (a ToastStack) that draws that window's toasts;
// the entry comes with the first toast of the window and goes with its last one. Navigation,
// sign-out or a workspace switch never clear the list. Interface thread only.
class ToastQueue final {
public:
    using Item = std::shared_ptr<const ToastItem>;

    // Appends a toast and shows it in the root overlay of `context`'s window; nothing happens
    // (and nothing is kept) when there is no overlay.
    static void show(QWidget* context, const QString& title, const QString& message,
                     ToastVariant variant, QList<ToastAction> actions,
                     std::chrono::milliseconds duration, ToastBuilder builder);

    // Removes a toast at once (no exit animation); an item no longer listed changes nothing.
    static void dismiss(const Item& item);

    // The toasts shown in `host`, oldest first.
    [[nodiscard]] static QList<Item> items(const OverlayHost* host);
    // Every toast shown, oldest first.
    [[nodiscard]] static QList<Item> items();

    ToastQueue() = delete;

private:
    static void hostGone(const OverlayHost* host);
};
