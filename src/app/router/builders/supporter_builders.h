#pragma once

class QWidget;
struct RouterState;

// The pages of leaders, supporters and the support entry. Each builder returns a new page for its
// route; the caller owns it.

[[nodiscard]] QWidget* buildMyLeadersPage(const RouterState& state);

[[nodiscard]] QWidget* buildMyKeldCardPage(const RouterState& state);

[[nodiscard]] QWidget* buildMySupportersPageV2(const RouterState& state);

[[nodiscard]] QWidget* buildAssociatesPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildSupportJoinPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildSupportUrlEntryPage(const RouterState& state);
