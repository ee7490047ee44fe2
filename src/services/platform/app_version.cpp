#include "services/platform/app_version.h"

#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <stdexcept>

namespace {

struct VersionState {
    QString version;
    QString buildNumber;
    bool initialized = false;
    AppVersion::Reader reader;
};

VersionState& appVersionState()
{
    static VersionState s;
    return s;
}

// "1.2.3+45" gives version 1.2.3 and build 45; without a build part the build is "1".
AppVersion::PackageInfo readBuildInfo()
{
    const QString full = QStringLiteral(KELD_APP_VERSION);
    if (full.isEmpty()) {
        throw std::runtime_error("no version in this build");
    }
    const auto parts = full.split(QLatin1Char('+'));
    return {parts.value(0), parts.size() > 1 ? parts.value(1) : QStringLiteral("1")};
}

} // namespace

QCoro::Task<void> AppVersion::initialize()
{
    auto& s = appVersionState();
    if (s.initialized) {
        co_return;
    }
    const std::exception_ptr failure = failureOf([&s] {
        const auto info = s.reader ? s.reader() : readBuildInfo();
        s.version = info.version;
        s.buildNumber = info.buildNumber;
        s.initialized = true;
    });
    if (failure) {
        consolePrint(lcMain(),
                     QStringLiteral("[AppVersion] init failed: ") + AsyncErrors::describe(failure));
    }
    co_return;
}

QString AppVersion::version()
{
    return appVersionState().version;
}

QString AppVersion::buildNumber()
{
    return appVersionState().buildNumber;
}

bool AppVersion::isInitialized()
{
    return appVersionState().initialized;
}

QString AppVersion::displayString()
{
    const auto& s = appVersionState();
    if (s.version.isEmpty()) {
        return {};
    }
    return QStringLiteral("v") + s.version + QStringLiteral(" (") + s.buildNumber +
           QStringLiteral(")");
}

void AppVersion::resetForTesting(Reader reader)
{
    auto& s = appVersionState();
    s = VersionState{};
    s.reader = std::move(reader);
}
