#pragma once

#include <QObject>

#include <qcorosignal.h>
#include <qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

// Emits finished() once, when the shared result it belongs to completes or fails.
class SharedResultSignal final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void finished();
};

// A one-shot result that any number of coroutines may await. Copies share one state. Completing
// resumes every waiter from the event loop (never inside complete()), in the order they started
// waiting; a waiter that arrives afterwards gets the stored value (or error) at once.
template <typename T> class SharedResult {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    SharedResult()
        : m_state(std::make_shared<State>())
    {
    }

    [[nodiscard]] bool isDone() const { return m_state->done; }

    void complete(Stored value = Stored{})
    {
        if (m_state->done) {
            return;
        }
        m_state->value = std::move(value);
        finish();
    }

    void fail(std::exception_ptr error)
    {
        if (m_state->done) {
            return;
        }
        m_state->error = std::move(error);
        finish();
    }

    // Waits for the result; rethrows the stored error.
    QCoro::Task<T> wait() const
    {
        auto state = m_state;
        if (!state->done) {
            co_await qCoro(state->signal.get(), &SharedResultSignal::finished);
        }
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        if constexpr (std::is_void_v<T>) {
            co_return;
        } else {
            // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
            co_return Stored(*state->value);
        }
    }

    // Waits at most `timeout`; false when the time ran out first. The result itself stays
    // pending for other waiters.
    QCoro::Task<bool> waitFor(std::chrono::milliseconds timeout) const
    {
        auto state = m_state;
        if (!state->done) {
            const auto fired =
                co_await qCoro(state->signal.get(), &SharedResultSignal::finished, timeout);
            if (!fired.has_value() && !state->done) {
                co_return false;
            }
        }
        co_return true;
    }

private:
    struct State {
        std::unique_ptr<SharedResultSignal> signal = std::make_unique<SharedResultSignal>();
        std::optional<Stored> value;
        std::exception_ptr error;
        bool done = false;
    };

    void finish()
    {
        m_state->done = true;
        // Keep the state alive while waiters run: one of them may drop the last other copy.
        auto keep = m_state;
        Q_EMIT keep->signal->finished();
    }

    std::shared_ptr<State> m_state;
};
