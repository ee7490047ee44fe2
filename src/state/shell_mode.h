#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The areas of the application, in the order a path is tried against them. The area of the
// current route chooses the shell's middle column and the highlighted rail icon.
enum class ShellMode { dashboard, conversation, setup, commandCenter, settings, scope };

// The path rules of the desktop shell. A path belongs to a prefix when it equals it or begins
// with it followed by "/" ("/chat-homework" is not below "/chat-home").
class ShellModeRules final {
public:
    ShellModeRules() = delete;

    // The prefixes of `mode`, whole and in order.
    [[nodiscard]] static const QStringList& prefixes(ShellMode mode);
    // The first mode (in enumeration order, then prefix order) whose prefix covers `path`;
    // nothing when none does. "/settings/accounts" is setup: setup is tried before settings.
    [[nodiscard]] static std::optional<ShellMode> modeForPath(const QString& path);
    [[nodiscard]] static bool isUnderPrefix(const QString& path, const QString& prefix);

    // "/switching" exactly, or any path beginning with "/onboarding" (a plain text prefix):
    // drawn without the shell's chrome.
    [[nodiscard]] static bool isBarePath(const QString& path);
    // Covered by one of the conversation prefixes: the artifact panel stays bound there.
    [[nodiscard]] static bool isConversationSurface(const QString& path);
    // "/documents/…/editor": the artifact editor, where the panel stays bound as well.
    [[nodiscard]] static bool isArtifactEditorSurface(const QString& path);
};
