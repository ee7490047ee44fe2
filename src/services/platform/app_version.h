#pragma once

#include <QString>

#include <qcorotask.h>

#include <functional>

// The application's version and build number, read once at start from the package
// information compiled into this build.
class AppVersion final {
public:
    AppVersion() = delete;

    struct PackageInfo {
        QString version;
        QString buildNumber;
    };
    // Answers the package information; throws when it cannot be read.
    using Reader = std::function<PackageInfo()>;

    // Reads until one read has succeeded; a failure prints a line and leaves the texts empty,
    // so that a later call reads again.
    static QCoro::Task<void> initialize();

    [[nodiscard]] static QString version();
    [[nodiscard]] static QString buildNumber();
    [[nodiscard]] static bool isInitialized();
    // "v1.0.0 (1)", or empty while the version is unknown.
    [[nodiscard]] static QString displayString();

    // Tests only: forgets what was read and reads through `reader` (empty: the build's own).
    static void resetForTesting(Reader reader = {});
};
