#include "utils/async_errors.h"

#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <stdexcept>
#include <typeinfo>

namespace {
AsyncErrors::Handler& handler()
{
    static AsyncErrors::Handler h;
    return h;
}

QCoro::Task<void> guard(QCoro::Task<void> task)
{
    auto running = settle([&task] { return std::move(task); });
    if (const std::exception_ptr failure = (co_await std::move(running)).failure) {
        AsyncErrors::report(failure);
    }
}
} // namespace

void AsyncErrors::setHandler(Handler h)
{
    handler() = std::move(h);
}

QString AsyncErrors::describe(std::exception_ptr error)
{
    if (!error) {
        return QStringLiteral("unknown error");
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString AsyncErrors::describeWithType(std::exception_ptr error)
{
    QString type = QStringLiteral("unknown");
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            type = QString::fromUtf8(typeid(e).name());
        } catch (...) {
        }
    }
    return type + QStringLiteral(": ") + describe(error);
}

void AsyncErrors::report(std::exception_ptr error)
{
    const QString text = describe(error);
    // C++ exceptions carry no stack of their own.
    const QString stack = QStringLiteral("<no stack>");
    if (handler()) {
        handler()(text, stack);
        return;
    }
    consolePrint(lcMain(), QStringLiteral("[ASYNC_ERROR] ") + text);
}

void AsyncErrors::detach(QCoro::Task<void> task)
{
    guard(std::move(task));
}
