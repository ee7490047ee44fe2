#pragma once

#include <QString>

#include <qcorotask.h>

#include <exception>
#include <functional>

// Uncaught failures of asynchronous work. Work that nobody awaits is started through detach(),
// so that a failure reaches the process-wide handler instead of vanishing with its task.
class AsyncErrors final {
public:
    AsyncErrors() = delete;

    using Handler = std::function<void(const QString& error, const QString& stack)>;
    static void setHandler(Handler handler);

    // Reports a failure to the handler (or to the console when none is installed).
    static void report(std::exception_ptr error);
    [[nodiscard]] static QString describe(std::exception_ptr error);
    // The error's type and text for a diagnostic line: "<type>: <text>" ("unknown" for a
    // failure that is no std::exception).
    [[nodiscard]] static QString describeWithType(std::exception_ptr error);

    // Runs the task to its end without awaiting it; a failure is reported and counts as handled.
    static void detach(QCoro::Task<void> task);
};
