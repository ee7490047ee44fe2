#pragma once

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// The end of a task started without awaiting it, so that a test can wait for it with QTRY_*.
template <typename T> struct SettleTaskSettled {
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
};

namespace settle_detail {
template <typename T>
QCoro::Task<void> run(QCoro::Task<T> task, std::shared_ptr<SettleTaskSettled<T>> out)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            out->value = true;
        } else {
            out->value = co_await std::move(task);
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}
} // namespace settle_detail

// Starts the task at once; the result is filled in when it ends.
template <typename T> std::shared_ptr<SettleTaskSettled<T>> settle(QCoro::Task<T> task)
{
    auto out = std::make_shared<SettleTaskSettled<T>>();
    settle_detail::run<T>(std::move(task), out);
    return out;
}
