#pragma once

class QWidget;
class RouterNavigator;

// The key of the shell's nested navigator (debug label "shell"): the router registers the
// navigator it builds for the shell route; dialogs and wizards of shell pages push onto it.
class ShellNavigatorKey final {
public:
    static constexpr const char* kDebugLabel = "shell";

    // The shell navigator while it exists, else null.
    [[nodiscard]] static RouterNavigator* currentNavigator();
    // Null unregisters; a navigator that is destroyed unregisters itself.
    static void registerNavigator(RouterNavigator* navigator);

    ShellNavigatorKey() = delete;
};

// The shell navigator while it is mounted, else the nearest navigator of `context` (null when
// there is none).
[[nodiscard]] RouterNavigator* shellNavigatorOf(const QWidget* context);
