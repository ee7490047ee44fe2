#pragma once

class QWidget;
struct RouterState;

// The channel activity, reviews and social analytics pages. Each builder returns a new page for
// its route with its controllers; the caller owns it.

[[nodiscard]] QWidget* buildYourActivityPage(const RouterState& state);
// "/your-activity/:platform/:platformUserId", "?post=" bringing one post into view.
[[nodiscard]] QWidget* buildAccountDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildReviewsPage(const RouterState& state);
// "/reviews/:provider/:reviewId".
[[nodiscard]] QWidget* buildReviewDetailPage(const RouterState& state);

// The social analytics page with its own view model.
[[nodiscard]] QWidget* buildAnalyticsPage(const RouterState& state);
