#pragma once

#include <qcorotask.h>

#include <functional>
#include <optional>

// The result of the capability probe.
struct CapabilityReport {
    bool available = false;
};

// Answers whether screen capture can work on this machine, keeping the answer of the last
// probe. This build carries no native capture plug-in, so the probe answers unavailable unless
// a test gives it another answer.
class DesktopContextCapability final {
public:
    // The kept answer, probing only when there is none yet.
    [[nodiscard]] QCoro::Task<CapabilityReport> probe();
    // Forgets the kept answer and probes again.
    [[nodiscard]] QCoro::Task<CapabilityReport> refresh();

    // How many probes ran (not answers served from the kept one).
    [[nodiscard]] int probeCount() const { return m_probes; }

    // Replaces the native probe; an empty function restores it. Forgets the kept answer.
    void setProbeForTesting(std::function<bool()> probe);

private:
    [[nodiscard]] CapabilityReport runProbe();

    std::optional<CapabilityReport> m_report;
    std::function<bool()> m_testProbe;
    int m_probes = 0;
};
