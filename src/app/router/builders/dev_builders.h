#pragma once

class QWidget;
struct RouterState;

// The development pages. Each builder returns a new page for its route; the caller owns it.
// Until a real page lands its builder returns a PlaceholderPage titled with the class name.

// Shown in a band.
[[nodiscard]] QWidget* buildStrategyCardGalleryPage(const RouterState& state);

[[nodiscard]] QWidget* buildFCMDebugPage(const RouterState& state);
