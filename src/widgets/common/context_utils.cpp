#include "widgets/common/context_utils.h"

#include "state/navigation_sink.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <chrono>

bool ContextUtils::isStillShown(const QWidget* context)
{
    return context && context->window()->isVisible();
}

void ContextUtils::safeNavigate(const QWidget* context, const QString& location)
{
    if (isStillShown(context)) {
        NavigationSink::instance().go(location);
    }
}

void ContextUtils::safeExecute(QWidget* context, const std::function<void(QWidget*)>& action)
{
    if (action && isStillShown(context)) {
        action(context);
    }
}

void ContextUtils::safeShowSnackBar(QWidget* context, const QString& message, ToastVariant variant)
{
    if (isStillShown(context)) {
        showToast(context, message, {}, variant, std::chrono::seconds(4), {});
    }
}

QCoro::Task<bool> ContextUtils::safeAsyncOperation(QWidget* context, QCoro::Task<void> operation,
                                                   ErrorHandler onError)
{
    QPointer<QWidget> guard(context);
    auto awaiting = settle([&operation] { return std::move(operation); });
    const std::exception_ptr failure = (co_await std::move(awaiting)).failure;
    if (!failure) {
        co_return true;
    }
    reportFailure(guard.data(), failure, onError);
    co_return false;
}

void ContextUtils::reportFailure(const QWidget* context, const std::exception_ptr& failure,
                                 const ErrorHandler& onError)
{
    if (!onError || !isStillShown(context)) {
        return;
    }
    try {
        onError(failure);
    } catch (...) {
        consolePrint(lcUi(), QStringLiteral("safeAsyncOperation: the error handler failed"));
    }
}
