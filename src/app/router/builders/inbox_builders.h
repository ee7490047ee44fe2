#pragma once

class QWidget;
struct RouterState;

// The pages of the inbox, approvals, activity, broadcast and update areas. Each builder returns a
// new page for its route; the caller owns it. Until a real page lands its builder returns a
// PlaceholderPage titled with the class name.

[[nodiscard]] QWidget* buildMessagingPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildConversationMessagesPage(const RouterState& state);

[[nodiscard]] QWidget* buildEmailsPage(const RouterState& state);

[[nodiscard]] QWidget* buildEmailThreadPage(const RouterState& state);

[[nodiscard]] QWidget* buildApprovalsPage(const RouterState& state);

[[nodiscard]] QWidget* buildAmplifyPage(const RouterState& state);

[[nodiscard]] QWidget* buildNotificationsPage(const RouterState& state);

[[nodiscard]] QWidget* buildPendingActionDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildBroadcastActivityPage(const RouterState& state);

[[nodiscard]] QWidget* buildBroadcastSagaDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildUpdatesPage(const RouterState& state);

[[nodiscard]] QWidget* buildUpdateDetailByIdPage(const RouterState& state);
