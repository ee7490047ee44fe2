#pragma once

#include <QtGlobal>

#include <functional>

// The one source of "now" for rules that depend on time. Tests replace it with a scripted clock;
// production code never sleeps on it, it only reads it.
class Clock final {
public:
    // Microseconds since the Unix epoch.
    [[nodiscard]] static qint64 nowMicros();
    [[nodiscard]] static qint64 nowMillis() { return nowMicros() / 1000; }
    [[nodiscard]] static qint64 nowSeconds() { return nowMicros() / 1000000; }

    // Replaces the clock; an empty function restores the system clock.
    static void setOverride(std::function<qint64()> microsSinceEpoch);
};
