#include "config/env_config.h"

namespace {

Environment buildEnvironment()
{
    const QString configured = QStringLiteral(KELD_ENVIRONMENT);
    if (configured == QLatin1String("local")) {
        return Environment::local;
    }
    if (configured == QLatin1String("development")) {
        return Environment::development;
    }
    return Environment::production;
}

Environment& currentEnvironment()
{
    static Environment env = buildEnvironment();
    return env;
}

EnvConfig::HostOverrides& overrides()
{
    static EnvConfig::HostOverrides value;
    return value;
}

QString pick(const QString& override, int port, const char* productionUrl)
{
    if (!override.isEmpty()) {
        return override;
    }
    return EnvConfig::resolveUrl(currentEnvironment(), port, QString::fromUtf8(productionUrl));
}

} // namespace

QCoro::Task<void> EnvConfig::init()
{
    co_return;
}

Environment EnvConfig::environment()
{
    return currentEnvironment();
}

QString EnvConfig::environmentName()
{
    switch (environment()) {
    case Environment::local:
        return QStringLiteral("LOCAL");
    case Environment::development:
        return QStringLiteral("DEV");
    case Environment::production:
        break;
    }
    return QStringLiteral("PROD");
}

QString EnvConfig::environmentKey()
{
    switch (environment()) {
    case Environment::local:
        return QStringLiteral("local");
    case Environment::development:
        return QStringLiteral("development");
    case Environment::production:
        break;
    }
    return QStringLiteral("production");
}

QString EnvConfig::resolveUrl(Environment env, int localPort, const QString& productionUrl)
{
    if (env == Environment::production) {
        return productionUrl;
    }
    return QStringLiteral("http://localhost:") + QString::number(localPort);
}

QString EnvConfig::apiBaseUrl()
{
    return pick(overrides().api, kApiPort, KELD_API_URL);
}

QString EnvConfig::authBaseUrl()
{
    return pick(overrides().auth, kAuthPort, KELD_AUTH_URL);
}

QString EnvConfig::aiBaseUrl()
{
    return pick(overrides().ai, kAiPort, KELD_AI_URL);
}

QString EnvConfig::smBaseUrl()
{
    return pick(overrides().sm, kSmPort, KELD_SM_URL);
}

QString EnvConfig::publicWebUrl()
{
    return QStringLiteral(KELD_WEB_URL);
}

QString EnvConfig::updateBaseUrl()
{
    return pick(overrides().update, kApiPort, EnvConfigBuild::updateUrl());
}

QString EnvConfig::downloadPageUrl()
{
    return QString::fromUtf8(EnvConfigBuild::downloadPageUrl());
}

void EnvConfig::setHostOverridesForTesting(const HostOverrides& value)
{
    overrides() = value;
}

void EnvConfig::setEnvironmentForTesting(Environment env)
{
    currentEnvironment() = env;
}

QString toString(Environment env)
{
    switch (env) {
    case Environment::local:
        return QStringLiteral("Environment.local");
    case Environment::development:
        return QStringLiteral("Environment.development");
    case Environment::production:
        break;
    }
    return QStringLiteral("Environment.production");
}
