#pragma once

class QWidget;
struct RouterState;

// The pages of contacts, contact lists, associates and the pipeline. Each builder returns a new
// page for its route; the caller owns it. Until a real page lands its builder returns a
// PlaceholderPage titled with the class name.

[[nodiscard]] QWidget* buildAssociatesPage(const RouterState& state);
