#pragma once

#include "models/toast_action.h"
#include "models/toast_variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

// What services outside the interface layer ask of the interface root: whether the root window
// is still shown, toasts, replacing the location, a blocking choice dialog and opening an
// address in the outside browser. The interface root installs the handlers at start-up (the
// root window's toasts and router); until then, and after uninstall(), every request is logged
// and dropped, exactly as when the root is gone. UI thread only.
class UiBridge final {
public:
    struct Toast {
        QString title;
        QString message = {};
        ToastVariant variant = ToastVariant::success;
        std::chrono::milliseconds duration = std::chrono::seconds(4);
        QList<ToastAction> actions = {};
    };

    // A modal dialog that outside taps cannot dismiss. The answer is the index of the action
    // chosen, or nothing when the dialog could not be shown or was closed otherwise.
    struct ChoiceDialog {
        QString title;
        QString text;
        // A themed icon name shown before the title ("warning"), or empty.
        QString icon = {};
        QStringList actions;
    };

    struct Handlers {
        // The root window exists and is shown.
        std::function<bool()> isRootMounted;
        std::function<void(const Toast&)> showToast;
        // Replaces the current location (never pushes).
        std::function<QCoro::Task<void>(QString location)> navigate;
        std::function<QCoro::Task<std::optional<int>>(ChoiceDialog dialog)> choose;
        // True when the platform took the address.
        std::function<bool(const QUrl& url)> openExternal;
    };

    [[nodiscard]] static UiBridge& instance();

    void install(Handlers handlers);
    void uninstall();

    [[nodiscard]] bool isRootMounted() const;
    // Dropped while the root is not mounted; a throwing handler is logged and swallowed.
    void showToast(const Toast& toast) const;
    // Nothing happens while the root is not mounted; failures are logged and swallowed.
    [[nodiscard]] QCoro::Task<void> navigate(QString location) const;
    [[nodiscard]] QCoro::Task<std::optional<int>> choose(ChoiceDialog dialog) const;
    bool openExternal(const QUrl& url) const;

    UiBridge(const UiBridge&) = delete;
    UiBridge& operator=(const UiBridge&) = delete;

private:
    UiBridge() = default;

    Handlers m_handlers;
};
