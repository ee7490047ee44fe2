#include "services/app_version.h"

#include "utils/console.h"

namespace {
struct VersionState {
    QString version;
    QString buildNumber;
    bool initialized = false;
};

VersionState& state()
{
    static VersionState s;
    return s;
}
} // namespace

QCoro::Task<void> AppVersion::initialize()
{
    auto& s = state();
    if (s.initialized) {
        co_return;
    }
    // The package information of this build is compiled in.
    const QString full = QStringLiteral(KELD_APP_VERSION);
    if (full.isEmpty()) {
        consolePrint(QStringLiteral("[AppVersion] init failed: no version in this build"));
        co_return;
    }
    const auto parts = full.split(QLatin1Char('+'));
    s.version = parts.value(0);
    s.buildNumber = parts.size() > 1 ? parts.value(1) : QStringLiteral("1");
    s.initialized = true;
}

QString AppVersion::version()
{
    return state().version;
}

QString AppVersion::buildNumber()
{
    return state().buildNumber;
}

bool AppVersion::isInitialized()
{
    return state().initialized;
}

QString AppVersion::displayString()
{
    const auto& s = state();
    if (s.version.isEmpty()) {
        return {};
    }
    return QStringLiteral("v") + s.version + QStringLiteral(" (") + s.buildNumber +
           QStringLiteral(")");
}
