#include "utils/clock.h"

#include <chrono>

namespace {
std::function<qint64()>& overrideFn()
{
    static std::function<qint64()> fn;
    return fn;
}
} // namespace

qint64 Clock::nowMicros()
{
    if (const auto& fn = overrideFn()) {
        return fn();
    }
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setOverride(std::function<qint64()> microsSinceEpoch)
{
    overrideFn() = std::move(microsSinceEpoch);
}
