#pragma once

#include "models/walker_state.h"
#include "state/navigation_context.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class PrimaryButton;
class ThemeProvider;

// The close of the onboarding walk: what the service will now do for the user, the counts of
// the completion in five tiles (the first only with modules), and "Open dashboard", which puts
// every page back on the shared client, drops the cached session context and goes home.
// Without a completion (the completion call failed) it shows the generic texts and zeros.
class OnboardingCompletePage final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<WalkerCompletion> completion;
        // Replaces the current route.
        std::function<void(const QString& route)> go;
        // The home route's inputs; the width is taken from the window when the button is pressed.
        NavigationContext context;
        ThemeProvider* theme = nullptr;
        // Unset: the local time when the page is made.
        std::optional<QDateTime> now;
        // Run before the page leaves for home: drops the session context cached for the
        // account, which onboarding changed. Empty: nothing is dropped.
        std::function<void()> forgetSessionContext;
    };

    explicit OnboardingCompletePage(Params params, QWidget* parent = nullptr);

    [[nodiscard]] PrimaryButton* openDashboardButton() const { return m_open; }
    void openDashboard();

private:
    Params m_params;
    PrimaryButton* m_open = nullptr;
};
