#pragma once

class QWidget;
struct RouterState;

// The ads pages over the app-wide ads view model. Each builder returns a new page for its route
// with its controller; the caller owns it.

[[nodiscard]] QWidget* buildAdsPage(const RouterState& state);

// The campaign record arrives as the extra when the campaigns table opened it.
[[nodiscard]] QWidget* buildAdDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildCampaignsAnalyticsPage(const RouterState& state);
