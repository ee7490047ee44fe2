#include "app/error_handlers.h"

#include "services/stores/file_logger.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QStringList>

namespace {
constexpr int kStackLines = 12;
const QString kUiTag = QStringLiteral("[UI_ERROR]");
} // namespace

void ErrorHandlers::install()
{
    AsyncErrors::setHandler(
        [](const QString& error, const QString& stack) { reportAsyncError(error, stack); });
}

QString ErrorHandlers::stackText(const QString& stack)
{
    const QString trimmed = stack.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("<no stack>")) {
        return QStringLiteral("<no stack>");
    }
    return trimmed.split(QLatin1Char('\n')).mid(0, kStackLines).join(QLatin1Char('\n'));
}

void ErrorHandlers::reportUiError(const QString& error, const QString& library,
                                  const QString& context, const QString& stack)
{
    // The toolkit's own presentation first.
    consolePrint(lcMain(), kUiTag + QStringLiteral(" Exception caught by the ") + library +
                               QStringLiteral(" library: ") + error);
    const QString stackLines = stackText(stack);
    consolePrint(lcMain(), kUiTag + QLatin1Char(' ') + error);
    consolePrint(lcMain(), kUiTag + QStringLiteral(" library=") + library);
    consolePrint(lcMain(), kUiTag + QStringLiteral(" context=") + context);
    consolePrint(lcMain(), kUiTag + QStringLiteral(" stack:\n") + stackLines);
    FileLogger::log(kUiTag + QLatin1Char(' ') + error + QStringLiteral(" | library=") + library +
                    QStringLiteral(" | context=") + context + QLatin1Char('\n') + stackLines);
}

void ErrorHandlers::reportAsyncError(const QString& error, const QString& stack)
{
    const QString stackLines = stackText(stack);
    consolePrint(lcMain(), QStringLiteral("[ASYNC_ERROR] ") + error);
    consolePrint(lcMain(), QStringLiteral("[ASYNC_ERROR] stack:\n") + stackLines);
    FileLogger::log(QStringLiteral("[ASYNC_ERROR] ") + error + QLatin1Char('\n') + stackLines);
}
