#pragma once

class QWidget;
struct RouterState;

// The documents page. Each builder returns a new page for its route; the caller owns it.
// Until a real page lands its builder returns a PlaceholderPage titled with the class name.

// Recent documents only when query "filter" is "recent".
[[nodiscard]] QWidget* buildDocumentsPage(const RouterState& state);
