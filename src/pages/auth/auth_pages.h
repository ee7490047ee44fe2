#pragma once

class QWidget;
struct RouterState;

// The sign-in and contact pages shown outside the shell. Each builder returns a new page for its
// route; the caller owns it. Until a real page lands its builder returns a PlaceholderPage titled
// with the class name.

[[nodiscard]] QWidget* buildLoginScreen(const RouterState& state);

[[nodiscard]] QWidget* buildCollectEmailPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildContactUsPage(const RouterState& state);

// The e-mail and token come decoded from the query ([empty] when absent).
[[nodiscard]] QWidget* buildResetPasswordScreen(const RouterState& state);

[[nodiscard]] QWidget* buildStubLandingPage(const RouterState& state);
