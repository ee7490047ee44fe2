#pragma once

class QWidget;
struct RouterState;

// The settings pages and the account deletion page. Each builder returns a new page for its route;
// the caller owns it. Until a real page lands its builder returns a PlaceholderPage titled with the
// class name.

[[nodiscard]] QWidget* buildSettingsPage(const RouterState& state);

[[nodiscard]] QWidget* buildAccountsConnectionsPage(const RouterState& state);

[[nodiscard]] QWidget* buildPrivacySettingsPage(const RouterState& state);

// The screen-awareness settings.
[[nodiscard]] QWidget* buildDesktopContextSettingsPage(const RouterState& state);

[[nodiscard]] QWidget* buildAiDataSettingsPage(const RouterState& state);

[[nodiscard]] QWidget* buildDiagnosticsSettingsPage(const RouterState& state);

[[nodiscard]] QWidget* buildCopyIdsPage(const RouterState& state);

[[nodiscard]] QWidget* buildNotificationsSettingsPage(const RouterState& state);

[[nodiscard]] QWidget* buildThemeSettingsPage(const RouterState& state);

[[nodiscard]] QWidget* buildSettingsContactPage(const RouterState& state);

[[nodiscard]] QWidget* buildAccountDeletionPage(const RouterState& state);
