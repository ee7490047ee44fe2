#include "services/net/logged_call.h"

#include "services/stores/file_logger.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

QString RestCall::plainText(const std::exception_ptr& error)
{
    return AsyncErrors::describe(error);
}

void RestCall::FailureLine::write(const std::exception_ptr& error) const
{
    const QString line = text + (describe ? describe : plainText)(error);
    if (file) {
        FileLogger::log(line);
    } else if (debug) {
        debugPrint(category ? *category : lcMain(), line);
    } else {
        consolePrint(category ? *category : lcMain(), line);
    }
}
