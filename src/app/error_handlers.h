#pragma once

#include <QString>

// The handlers of uncaught errors. Both log and keep the program running.
class ErrorHandlers final {
public:
    ErrorHandlers() = delete;

    // Routes failures of detached asynchronous work to reportAsyncError.
    static void install();

    // An exception that escaped an event handler of the widgets toolkit.
    static void reportUiError(const QString& error, const QString& library, const QString& context,
                              const QString& stack);
    // A failure of asynchronous work that nobody awaited.
    static void reportAsyncError(const QString& error, const QString& stack);

    // The first 12 lines of a stack text, or "<no stack>".
    [[nodiscard]] static QString stackText(const QString& stack);
};
