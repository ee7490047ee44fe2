#include "services/platform/desktop_context_capability.h"

QCoro::Task<CapabilityReport> DesktopContextCapability::probe()
{
    // The probe answers at once, so every caller after the first shares its kept answer.
    if (!m_report) {
        ++m_probes;
        m_report = CapabilityReport{.available = true};
    }
    CapabilityReport report = *m_report;
    co_return report;
}

QCoro::Task<CapabilityReport> DesktopContextCapability::refresh()
{
    m_report.reset();
    return probe();
}
