#include "theme/ui/shell/shell_mode_route.h"

#include "config/brand_config.h"

QString ShellModeRoute::label(ShellMode mode)
{
    switch (mode) {
    case ShellMode::dashboard:
        return QStringLiteral("Dashboard");
    case ShellMode::conversation:
        return QStringLiteral("New conversation");
    case ShellMode::setup:
        return QStringLiteral("Setup");
    case ShellMode::commandCenter:
        return QStringLiteral("Command Center");
    case ShellMode::settings:
        return QStringLiteral("Settings");
    case ShellMode::scope:
        break;
    }
    return QStringLiteral("What you run");
}

QString ShellModeRoute::route(ShellMode mode)
{
    switch (mode) {
    case ShellMode::dashboard:
        return QStringLiteral("/dashboard");
    case ShellMode::conversation:
        return QStringLiteral("/unified-home");
    case ShellMode::setup:
        return QStringLiteral("/profile/research-context");
    case ShellMode::commandCenter:
        return QStringLiteral("/ccc");
    case ShellMode::settings:
        return QStringLiteral("/settings/privacy");
    case ShellMode::scope:
        break;
    }
    return QStringLiteral("/scope");
}

QString ShellModeRoute::iconAsset(ShellMode mode)
{
    switch (mode) {
    case ShellMode::dashboard:
        return BrandConfig::asset(QStringLiteral("monogram.svg"));
    case ShellMode::conversation:
        return QStringLiteral("assets/icons/conversation.svg");
    case ShellMode::setup:
        return QStringLiteral("assets/icons/setup.svg");
    case ShellMode::commandCenter:
        return QStringLiteral("assets/icons/ccc.svg");
    case ShellMode::settings:
        return QStringLiteral("assets/icons/settings.svg");
    case ShellMode::scope:
        break;
    }
    return QStringLiteral("assets/icons/target.svg");
}
