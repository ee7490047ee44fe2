#pragma once

class QWidget;
struct RouterState;

// The pages of ads, analytics and audits. Each builder returns a new page for its route;
// the caller owns it. Until a real page lands its builder returns a PlaceholderPage titled with the
// class name.

[[nodiscard]] QWidget* buildAdsPage(const RouterState& state);

// The campaign metrics arrive as the extra.
[[nodiscard]] QWidget* buildAdDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildAnalyticsPage(const RouterState& state);

[[nodiscard]] QWidget* buildCampaignsAnalyticsPage(const RouterState& state);
