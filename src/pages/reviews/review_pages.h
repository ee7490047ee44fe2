#pragma once

class QWidget;
struct RouterState;

// The review pages. Each builder returns a new page for its route; the caller owns it.
// Until a real page lands its builder returns a PlaceholderPage titled with the class name.

[[nodiscard]] QWidget* buildReviewsPage(const RouterState& state);

[[nodiscard]] QWidget* buildReviewDetailPage(const RouterState& state);
