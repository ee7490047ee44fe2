#include "theme/ui/toasts.h"

#include "theme/ui/toast_queue.h"

void showToast(QWidget* context, const QString& title, const QString& message, ToastVariant variant,
               std::chrono::milliseconds duration, QList<ToastAction> actions, ToastBuilder builder)
{
    ToastQueue::show(context, title, message, variant, std::move(actions), duration,
                     std::move(builder));
}

void showError(QWidget* context, const QString& title, const QString& message)
{
    showToast(context, title, message, ToastVariant::error);
}

void showSuccess(QWidget* context, const QString& title, const QString& message)
{
    showToast(context, title, message, ToastVariant::success);
}

void showWarning(QWidget* context, const QString& title, const QString& message)
{
    showToast(context, title, message, ToastVariant::warning);
}

void showInfo(QWidget* context, const QString& title, const QString& message)
{
    showToast(context, title, message, ToastVariant::info);
}
