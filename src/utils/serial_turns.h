#pragma once

#include "utils/shared_result.h"

#include <qcorotask.h>

#include <optional>
#include <utility>

// Runs asynchronous operations one after another in the order they asked for their turn. An
// operation holds its Turn while it runs; the next one starts when that Turn is destroyed,
// however the operation ended (also by an exception, or when its owner is gone).
class SerialTurns final {
public:
    class Turn final {
    public:
        explicit Turn(SharedResult<void> done)
            : m_done(std::move(done))
        {
        }
        Turn(Turn&& other) noexcept
            : m_done(std::exchange(other.m_done, std::nullopt))
        {
        }
        Turn& operator=(Turn&&) = delete;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn()
        {
            if (m_done) {
                m_done->complete();
            }
        }

    private:
        std::optional<SharedResult<void>> m_done;
    };

    // Reserves a turn at once (so the order is that of the calls, not of the awaits) and waits
    // for every earlier turn to end.
    [[nodiscard]] QCoro::Task<Turn> next()
    {
        SharedResult<void> mine;
        const std::optional<SharedResult<void>> previous = m_last;
        m_last = mine;
        return waitAfter(previous, mine);
    }

private:
    static QCoro::Task<Turn> waitAfter(std::optional<SharedResult<void>> previous,
                                       SharedResult<void> mine)
    {
        if (previous && !previous->isDone()) {
            co_await previous->wait();
        }
        co_return Turn(std::move(mine));
    }

    std::optional<SharedResult<void>> m_last;
};
