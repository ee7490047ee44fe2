#pragma once

#include "utils/settled.h"
#include "utils/shared_result.h"

#include <qcorotask.h>

#include <functional>
#include <optional>

// Runs one asynchronous operation at a time; callers that arrive while it runs join its result.
// When the operation fails, every waiter gets the failure and the next call starts afresh.
template <typename T> class SingleFlight {
public:
    [[nodiscard]] bool isRunning() const { return m_pending.has_value(); }

    QCoro::Task<T> run(std::function<QCoro::Task<T>()> start)
    {
        if (m_pending) {
            auto joined = *m_pending;
            if constexpr (std::is_void_v<T>) {
                co_await joined.wait();
                co_return;
            } else {
                co_return co_await joined.wait();
            }
        }
        SharedResult<T> result;
        m_pending = result;
        auto running = settle(std::move(start));
        auto settled = co_await std::move(running);
        m_pending.reset();
        if (settled.failure) {
            result.fail(settled.failure);
            std::rethrow_exception(settled.failure);
        }
        if constexpr (std::is_void_v<T>) {
            result.complete();
        } else {
            result.complete(*settled.value);
            co_return std::move(*settled.value);
        }
    }

private:
    std::optional<SharedResult<T>> m_pending;
};
