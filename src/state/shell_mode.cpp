#include "state/shell_mode.h"

#include <array>

namespace {
constexpr std::array kModes{ShellMode::dashboard,     ShellMode::conversation, ShellMode::setup,
                            ShellMode::commandCenter, ShellMode::settings,     ShellMode::scope};
} // namespace

const QStringList& ShellModeRules::prefixes(ShellMode mode)
{
    static const QStringList dashboard{QStringLiteral("/dashboard")};
    static const QStringList conversation{QStringLiteral("/unified-home"),
                                          QStringLiteral("/conversation"),
                                          QStringLiteral("/chat"),
                                          QStringLiteral("/chat-home"),
                                          QStringLiteral("/team-member-home"),
                                          QStringLiteral("/supporter-home"),
                                          QStringLiteral("/speech")};
    static const QStringList setup{
        QStringLiteral("/profile"),           QStringLiteral("/onboarding"),
        QStringLiteral("/decisions"),         QStringLiteral("/goals"),
        QStringLiteral("/strategies"),        QStringLiteral("/input-streams"),
        QStringLiteral("/subjects"),          QStringLiteral("/routines"),
        QStringLiteral("/sequences"),         QStringLiteral("/projects"),
        QStringLiteral("/settings/accounts"), QStringLiteral("/settings/screen-awareness"),
        QStringLiteral("/configurations"),    QStringLiteral("/cameras")};
    static const QStringList commandCenter{
        QStringLiteral("/ccc"),           QStringLiteral("/office"),
        QStringLiteral("/tasks"),         QStringLiteral("/team"),
        QStringLiteral("/calendar"),      QStringLiteral("/content"),
        QStringLiteral("/analytics"),     QStringLiteral("/audit"),
        QStringLiteral("/mentions"),      QStringLiteral("/automation"),
        QStringLiteral("/notes"),         QStringLiteral("/documents"),
        QStringLiteral("/digests"),       QStringLiteral("/digest"),
        QStringLiteral("/notifications"), QStringLiteral("/pending-action"),
        QStringLiteral("/broadcast"),     QStringLiteral("/your-activity"),
        QStringLiteral("/associates"),    QStringLiteral("/my-leaders"),
        QStringLiteral("/my-supporters"), QStringLiteral("/contacts"),
        QStringLiteral("/contact-lists"), QStringLiteral("/pipeline"),
        QStringLiteral("/messaging"),     QStringLiteral("/emails"),
        QStringLiteral("/updates"),       QStringLiteral("/my-keld-card"),
        QStringLiteral("/reports"),       QStringLiteral("/approvals"),
        QStringLiteral("/amplify"),       QStringLiteral("/reviews"),
        QStringLiteral("/ads"),           QStringLiteral("/pending-actions"),
        QStringLiteral("/insight")};
    static const QStringList settings{QStringLiteral("/settings"),
                                      QStringLiteral("/delete-account")};
    static const QStringList scope{QStringLiteral("/scope")};
    switch (mode) {
    case ShellMode::dashboard:
        return dashboard;
    case ShellMode::conversation:
        return conversation;
    case ShellMode::setup:
        return setup;
    case ShellMode::commandCenter:
        return commandCenter;
    case ShellMode::settings:
        return settings;
    case ShellMode::scope:
        break;
    }
    return scope;
}

bool ShellModeRules::isUnderPrefix(const QString& path, const QString& prefix)
{
    if (!path.startsWith(prefix)) {
        return false;
    }
    return path.size() == prefix.size() || path.at(prefix.size()) == QLatin1Char('/');
}

std::optional<ShellMode> ShellModeRules::modeForPath(const QString& path)
{
    for (const ShellMode mode : kModes) {
        for (const QString& prefix : prefixes(mode)) {
            if (isUnderPrefix(path, prefix)) {
                return mode;
            }
        }
    }
    return std::nullopt;
}

bool ShellModeRules::isBarePath(const QString& path)
{
    return path == QLatin1String("/switching") || path.startsWith(QLatin1String("/onboarding"));
}

bool ShellModeRules::isConversationSurface(const QString& path)
{
    for (const QString& prefix : prefixes(ShellMode::conversation)) {
        if (isUnderPrefix(path, prefix)) {
            return true;
        }
    }
    return false;
}

bool ShellModeRules::isArtifactEditorSurface(const QString& path)
{
    return path.startsWith(QLatin1String("/documents/")) && path.endsWith(QLatin1String("/editor"));
}
