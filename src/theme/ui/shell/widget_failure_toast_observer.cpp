#include "theme/ui/shell/widget_failure_toast_observer.h"

#include "services/app_wide/widget_failure_bus.h"
#include "theme/ui/toasts.h"

#include <QTimer>

#include <chrono>

WidgetFailureToastObserver::WidgetFailureToastObserver(QWidget* context)
    : QObject(context)
    , m_context(context)
{
    connect(&WidgetFailureBus::instance(), &WidgetFailureBus::failureAnnounced, this,
            &WidgetFailureToastObserver::onFailure);
}

QString WidgetFailureToastObserver::toastTitle(const WidgetFailure& failure)
{
    return failure.displayName() + QStringLiteral(" could not load");
}

void WidgetFailureToastObserver::onFailure(const WidgetFailure& failure)
{
    if (!m_context) {
        return;
    }
    // Bound to this observer: a frame torn down before the timer fires cancels the toast.
    QTimer::singleShot(0, this, [this, failure] {
        if (!m_context) {
            return;
        }
        showToast(m_context, toastTitle(failure), failure.message, ToastVariant::warning,
                  std::chrono::milliseconds(kLifetimeMs));
    });
}
