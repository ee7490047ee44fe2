#pragma once

#include <functional>

class QWidget;
struct RouterState;

// The sign-in and contact pages shown outside the shell. Each builder returns a new page for its
// route; the caller owns it.

// `onHelp` runs the top bar's help action (empty: no help action).
[[nodiscard]] QWidget* buildLoginScreen(const RouterState& state, std::function<void()> onHelp);

// The query value "state" is the provider sign-in's key (empty when absent).
[[nodiscard]] QWidget* buildCollectEmailPage(const RouterState& state);

// Shown in a band. Until its page lands the builder returns a PlaceholderPage.
[[nodiscard]] QWidget* buildContactUsPage(const RouterState& state);

// The e-mail and token come decoded from the query (empty when absent).
[[nodiscard]] QWidget* buildResetPasswordScreen(const RouterState& state);

// Until its page lands the builder returns a PlaceholderPage.
[[nodiscard]] QWidget* buildStubLandingPage(const RouterState& state);
