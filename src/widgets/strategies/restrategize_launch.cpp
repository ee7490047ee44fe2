#include "widgets/strategies/restrategize_launch.h"

#include "state/strategies/strategy_session_launcher.h"
#include "widgets/common/context_utils.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<std::optional<QString>>
showRestrategizeDialog(QWidget* context, StrategySessionLauncher* launcher, QString goalId,
                       std::optional<QString> goalLabel, std::optional<QString> existingStrategyId)
{
    if (!launcher) {
        co_return std::nullopt;
    }
    QPointer<QWidget> bar(context);
    const QMetaObject::Connection shown = QObject::connect(
        launcher, &StrategySessionLauncher::failed, context, [bar](const QString& message) {
            if (bar) {
                ContextUtils::safeShowSnackBar(bar.data(), message, ToastVariant::error);
            }
        });
    auto opening = launcher->restrategize(std::move(goalId), goalLabel.value_or(QString()),
                                          std::move(existingStrategyId));
    std::optional<QString> opened = co_await std::move(opening);
    QObject::disconnect(shown);
    co_return opened;
}
