#include "services/platform/desktop_context_capability.h"

QCoro::Task<CapabilityReport> DesktopContextCapability::probe()
{
    if (!m_report) {
        m_report = runProbe();
    }
    CapabilityReport report = *m_report;
    co_return report;
}

QCoro::Task<CapabilityReport> DesktopContextCapability::refresh()
{
    m_report.reset();
    return probe();
}

void DesktopContextCapability::setProbeForTesting(std::function<bool()> probe)
{
    m_testProbe = std::move(probe);
    m_report.reset();
    m_probes = 0;
}

CapabilityReport DesktopContextCapability::runProbe()
{
    ++m_probes;
    // No native observer ships with this build.
    return CapabilityReport{.available = m_testProbe ? m_testProbe() : false};
}
