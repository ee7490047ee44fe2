#pragma once

#include <QString>

#include <qcorotask.h>

// The application's version and build number, read once at start.
class AppVersion final {
public:
    AppVersion() = delete;

    // Reads until one read has succeeded; a failure prints a line and leaves the texts empty.
    static QCoro::Task<void> initialize();

    [[nodiscard]] static QString version();
    [[nodiscard]] static QString buildNumber();
    [[nodiscard]] static bool isInitialized();
    // "v1.0.0 (1)", or empty while the version is unknown.
    [[nodiscard]] static QString displayString();
};
