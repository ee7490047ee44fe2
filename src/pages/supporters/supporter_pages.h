#pragma once

class QWidget;
struct RouterState;

// The pages of leaders, supporters and the support entry. Each builder returns a new page for its
// route; the caller owns it. Until a real page lands its builder returns a PlaceholderPage titled
// with the class name.

[[nodiscard]] QWidget* buildMyLeadersPage(const RouterState& state);

[[nodiscard]] QWidget* buildMyKeldCardPage(const RouterState& state);

[[nodiscard]] QWidget* buildMySupportersPageV2(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildSupportJoinPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildSupportUrlEntryPage(const RouterState& state);
