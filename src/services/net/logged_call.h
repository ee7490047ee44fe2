#pragma once

#include "utils/settled.h"

#include <QString>

#include <qcorotask.h>

#include <exception>
#include <type_traits>
#include <utility>

class QLoggingCategory;

// An awaited call whose failure is written with the caller's text before the caller hears of it:
// the part of the REST helper (services/net/rest_call.h) that needs no client, for the stores,
// the hooks and the client itself. guarded() writes the line and passes the failure on; what the
// caller then makes of it: orElse() a fallback, succeeded() false, orNothing(), recover() a
// result from the error, rethrownAs() one typed error.
//
// Every helper is a coroutine that owns copies of its arguments; a caller that is itself a
// coroutine names the task before it awaits it (see rest_call.h).

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif

namespace RestCall {

// How the error is spelt after the caller's text.
using Describe = QString (*)(const std::exception_ptr& error);
// The error's what(); "unknown error" for one that is no std::exception.
[[nodiscard]] QString plainText(const std::exception_ptr& error);

// The console line of a failed call: text, then the error as describe spells it, on category.
struct FailureLine {
    // Null: the main category.
    const QLoggingCategory* category = nullptr;
    QString text;
    Describe describe = plainText;
    // A debug line (debugPrint) instead of an information line.
    bool debug = false;
    // An entry of the diagnostic file (FileLogger::log) instead of a console line.
    bool file = false;

    // Writes the line for error; never throws.
    void write(const std::exception_ptr& error) const;

    // The same line as a debug line.
    [[nodiscard]] FailureLine atDebugLevel() const
    {
        FailureLine line = *this;
        line.debug = true;
        return line;
    }

    // The same text as an entry of the diagnostic file.
    [[nodiscard]] FailureLine inFile() const
    {
        FailureLine line = *this;
        line.file = true;
        return line;
    }
};

namespace Detail {

template <typename Fn> using BodyResultOf = std::decay_t<std::invoke_result_t<Fn&>>;
template <typename Body> using BodyValueOf = typename BodyResultOf<Body>::value_type;

} // namespace Detail

// Runs body (a callable answering a QCoro::Task) with its failure logged: for a method that
// makes several requests, or checks its input before it calls a repository. A failure to start
// the body counts as the call's.
template <typename Body>
QCoro::Task<Detail::BodyValueOf<Body>> guarded(FailureLine failure, Body body)
{
    auto running = settle(std::move(body));
    auto settled = co_await std::move(running);
    if (settled.failure) {
        failure.write(settled.failure);
        std::rethrow_exception(settled.failure);
    }
    if constexpr (!std::is_void_v<Detail::BodyValueOf<Body>>) {
        co_return std::move(*settled.value);
    }
}

// The same for a call already started (a repository's or an API's task).
template <typename T> QCoro::Task<T> guarded(FailureLine failure, QCoro::Task<T> call)
{
    return guarded(std::move(failure),
                   [call = std::move(call)]() mutable { return std::move(call); });
}

// Answers fallback instead of the call's failure, which the call has logged.
template <typename T, typename Fallback>
QCoro::Task<T> orElse(QCoro::Task<T> call, Fallback fallback)
{
    try {
        co_return co_await std::move(call);
    } catch (...) {
    }
    co_return T(std::move(fallback));
}

// Lets a failure of type Kept through and throws mapped() in place of any other std::exception:
// for callers that expect one typed error. The call logs the failure as it came.
template <typename Kept, typename T, typename Map>
QCoro::Task<T> rethrownAs(QCoro::Task<T> call, Map mapped)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
        } else {
            co_return co_await std::move(call);
        }
    } catch (const Kept&) {
        throw;
    } catch (const std::exception&) {
        throw mapped();
    }
}

// True when the call ended well, false when it failed (the call has logged it).
inline QCoro::Task<bool> succeeded(QCoro::Task<void> call)
{
    try {
        co_await std::move(call);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

// Answers recovered(error) instead of the call's failure (a std::exception; anything else goes
// on), which the call has logged: for a result that reports the failure itself.
template <typename T, typename Recover>
QCoro::Task<T> recover(QCoro::Task<T> call, Recover recovered)
{
    try {
        co_return co_await std::move(call);
    } catch (const std::exception& error) {
        co_return recovered(error);
    }
}

// Ends as a success whatever the call did: for a call whose failure the call has logged and the
// caller does not hear of.
inline QCoro::Task<void> orNothing(QCoro::Task<void> call)
{
    try {
        co_await std::move(call);
    } catch (...) {
    }
}

} // namespace RestCall

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
