#pragma once

#include "theme/ui/toasts.h"
#include "utils/settled.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

// Guards for acting on a screen after an awaited call. A context counts as still shown while
// it is alive and its window is open; a page covered by another page of the same window still
// counts, as it keeps its state there. After an awaited call pass `guard.data()` of a QPointer
// taken before it, never a raw pointer kept across the await: a destroyed widget cannot be
// told from a live one by its address.
class ContextUtils final {
public:
    using ErrorHandler = std::function<void(std::exception_ptr failure)>;

    [[nodiscard]] static bool isStillShown(const QWidget* context);

    // Replaces the current location (never pushes); nothing when the context is gone.
    static void safeNavigate(const QWidget* context, const QString& location);
    static void safeExecute(QWidget* context, const std::function<void(QWidget*)>& action);
    // A toast with `message` as its text, shown for 4 s, with no actions.
    static void safeShowSnackBar(QWidget* context, const QString& message,
                                 ToastVariant variant = ToastVariant::info);

    // Awaits `operation` and answers its result, whether or not the context is still shown.
    // On failure answers nothing and calls `onError` only while the context is still shown.
    // Never throws; a throwing `onError` is logged and swallowed.
    template <typename T>
    [[nodiscard]] static QCoro::Task<std::optional<T>>
    safeAsyncOperation(QWidget* context, QCoro::Task<T> operation, ErrorHandler onError = {})
    {
        QPointer<QWidget> guard(context);
        auto awaiting = settle([&operation] { return std::move(operation); });
        Settled<T> settled = co_await std::move(awaiting);
        if (!settled.failure) {
            // A local: QCoro moves from a non-const lvalue given to co_return.
            std::optional<T> value = std::move(settled.value);
            co_return value;
        }
        reportFailure(guard.data(), settled.failure, onError);
        co_return std::nullopt;
    }

    // The form for operations without a result: true when the operation succeeded.
    [[nodiscard]] static QCoro::Task<bool>
    safeAsyncOperation(QWidget* context, QCoro::Task<void> operation, ErrorHandler onError = {});

    ContextUtils() = delete;

private:
    static void reportFailure(const QWidget* context, const std::exception_ptr& failure,
                              const ErrorHandler& onError);
};
