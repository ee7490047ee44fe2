#include "services/diagnostics_reporter.h"

namespace {
int g_flushes = 0;
}

QCoro::Task<void> DiagnosticsReporter::flushQueued()
{
    ++g_flushes;
    co_return;
}

int DiagnosticsReporter::flushesRun()
{
    return g_flushes;
}
