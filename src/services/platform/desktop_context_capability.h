#pragma once

#include <qcorotask.h>

#include <optional>

// The result of the capability probe.
struct CapabilityReport {
    bool available = false;
};

// Answers whether screen capture can work on this machine, keeping the answer of the last
// probe. On this platform it always answers available: whether capture really works is learnt
// when the plug-in is asked to start observing.
class DesktopContextCapability final {
public:
    // The kept answer, probing only when there is none yet.
    [[nodiscard]] QCoro::Task<CapabilityReport> probe();
    // Forgets the kept answer and probes again.
    [[nodiscard]] QCoro::Task<CapabilityReport> refresh();

    // How many probes ran (not answers served from the kept one).
    [[nodiscard]] int probeCount() const { return m_probes; }

private:
    std::optional<CapabilityReport> m_report;
    int m_probes = 0;
};
