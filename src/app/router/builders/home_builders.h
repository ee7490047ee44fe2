#pragma once

#include "pages/landing/leader/ccc_page.h"

class QWidget;
struct RouterState;

// The pages of the home, dashboard and workspace areas. Each builder returns a new page for its
// route; the caller owns it. Until a real page lands its builder returns a PlaceholderPage titled
// with the class name.

// The desktop layout's home without a conversation (shown in a band); the dashboard's pages are
// built in app/router/builders/dashboard_builders.h.
[[nodiscard]] QWidget* buildDesktopHomePage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildCCCPage(const RouterState& state);

// Target defaults to "account"; an extra that is not a SessionTeamMembership gives no membership.
[[nodiscard]] QWidget* buildTeamSwitchingPage(const RouterState& state);

[[nodiscard]] QWidget* buildMobileSetupPage(const RouterState& state);

// The leader's own profile page of the narrow home, not the Personalize page of "/profile".
[[nodiscard]] QWidget* buildLeaderProfilePage(const RouterState& state);

namespace HomeBuilders {
// What the command centre calls in the running app: the analytics and audit services, the
// onboarding reset, AuthService's sign-out and user.
[[nodiscard]] CCCPage::Environment cccEnvironment();
} // namespace HomeBuilders

// The Automation area: a placeholder by design, with an icon (shown in a band).
[[nodiscard]] QWidget* buildAutomationPage(const RouterState& state);
