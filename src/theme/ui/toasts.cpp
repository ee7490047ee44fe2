#include "theme/ui/toasts.h"

#include "utils/console.h"
#include "utils/log_categories.h"

namespace {

QList<ToastRecord>& records()
{
    static QList<ToastRecord> list;
    return list;
}

} // namespace

void showToast(QWidget* context, const QString& title, const QString& message, ToastVariant variant,
               std::chrono::milliseconds duration, QList<ToastAction> actions)
{
    ToastRecord record;
    record.context = context;
    record.title = title;
    record.message = message;
    record.variant = variant;
    record.duration = duration;
    for (const auto& action : actions) {
        record.actionLabels.append(action.label);
    }
    auto& list = records();
    list.append(std::move(record));
    while (list.size() > ToastLog::kCapacity) {
        list.removeFirst();
    }
    consolePrint(lcUi(), QStringLiteral("[Toast] %1: %2").arg(toastVariantName(variant), title));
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

QList<ToastRecord> ToastLog::entries()
{
    return records();
}

void ToastLog::clear()
{
    records().clear();
}
