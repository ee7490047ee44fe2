#pragma once

#include <QString>

#include <qcorotask.h>

enum class Environment { local, development, production };

// The environment and the base URL of each host, fixed when the program is built.
class EnvConfig final {
public:
    EnvConfig() = delete;

    // Completes at once: nothing needs loading.
    static QCoro::Task<void> init();

    [[nodiscard]] static Environment environment();
    [[nodiscard]] static bool isProduction() { return environment() == Environment::production; }
    [[nodiscard]] static bool isDevelopment() { return environment() == Environment::development; }
    [[nodiscard]] static bool isLocal() { return environment() == Environment::local; }
    // "LOCAL", "DEV" or "PROD".
    [[nodiscard]] static QString environmentName();
    // "local", "development" or "production": the name used in the data folder.
    [[nodiscard]] static QString environmentKey();

    [[nodiscard]] static QString apiBaseUrl();
    [[nodiscard]] static QString authBaseUrl();
    [[nodiscard]] static QString aiBaseUrl();
    [[nodiscard]] static QString smBaseUrl();
    // The service's public web address, on which support links live; the same in every
    // environment.
    [[nodiscard]] static QString publicWebUrl();
    // The host of the desktop update manifest; locally the local service (on the API port).
    [[nodiscard]] static QString updateBaseUrl();
    // The page where the latest desktop build can be downloaded by hand.
    [[nodiscard]] static QString downloadPageUrl();

    static constexpr int kApiPort = 9999;
    static constexpr int kAuthPort = 9998;
    static constexpr int kAiPort = 9996;
    static constexpr int kSmPort = 9997;

    // Resolution of one host: local and development use localhost, production the fixed URL.
    [[nodiscard]] static QString resolveUrl(Environment env, int localPort,
                                            const QString& productionUrl);

    // Tests only: points the hosts at other base URLs (the fake service). An empty text
    // removes the override of that host.
    struct HostOverrides {
        QString api;
        QString auth;
        QString ai;
        QString sm;
        QString update;
    };
    static void setHostOverridesForTesting(const HostOverrides& overrides);
    static void setEnvironmentForTesting(Environment env);
};

[[nodiscard]] QString toString(Environment env);

// Settings of this build that only the configuration reads (a generated source defines them).
namespace EnvConfigBuild {
[[nodiscard]] const char* updateUrl();
[[nodiscard]] const char* downloadPageUrl();
} // namespace EnvConfigBuild
