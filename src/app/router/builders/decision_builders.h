#pragma once

class QWidget;
struct RouterState;

// The standing rule pages: the list at "/decisions" and one rule at "/decisions/:id". Each builder
// returns a new page for its route; the caller owns it.

[[nodiscard]] QWidget* buildDecisionsPage(const RouterState& state);

[[nodiscard]] QWidget* buildDecisionDetailPage(const RouterState& state);
