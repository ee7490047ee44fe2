#pragma once

#include <qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// What an awaited call ended with, for a caller that must tidy up, or check that it is still
// alive, before it hears of a failure:
//
//     auto deciding = settle([id] { return PendingQueueApi::decideRow(id); });
//     const std::exception_ptr failure = (co_await std::move(deciding)).failure;
//     if (!self) { co_return; }
//
// start() is called inside, so a failure to start counts as the call's. A call answering
// QCoro::Task<T> settles to a Settled<T>: its value, or its failure. Nothing is logged. A caller
// names the task before it awaits it (see services/net/rest_call.h).

// GCC warns that the frame of a coroutine template instantiated with a lambda "has a field whose
// type has no linkage": true of every such frame, and harmless.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif

template <typename T> struct Settled {
    // Set when the call ended well.
    std::optional<T> value;
    // Set when it failed.
    std::exception_ptr failure;
};

template <> struct Settled<void> {
    // Set when the call failed.
    std::exception_ptr failure;
};

namespace SettledDetail {

template <typename Call> struct Outcome;
template <typename T> struct Outcome<QCoro::Task<T>> {
    using type = Settled<T>;
};

template <typename Start>
using OutcomeOf = typename Outcome<std::decay_t<std::invoke_result_t<Start&>>>::type;

} // namespace SettledDetail

template <typename Start> QCoro::Task<SettledDetail::OutcomeOf<Start>> settle(Start start)
{
    if constexpr (std::is_same_v<SettledDetail::OutcomeOf<Start>, Settled<void>>) {
        Settled<void> settled;
        try {
            auto call = start();
            co_await std::move(call);
        } catch (...) {
            settled.failure = std::current_exception();
        }
        co_return settled;
    } else {
        SettledDetail::OutcomeOf<Start> settled;
        try {
            auto call = start();
            settled.value.emplace(co_await std::move(call));
        } catch (...) {
            settled.failure = std::current_exception();
        }
        co_return settled;
    }
}

// The same for work that does not suspend: fn's failure, or null when it ended well. For a slot,
// or a step of a coroutine, that must not let a failure out:
//
//     if (const std::exception_ptr failure = failureOf([&] { artifact->dispose(); })) { ... }
template <typename Fn> [[nodiscard]] std::exception_ptr failureOf(Fn&& fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
