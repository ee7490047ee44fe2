#pragma once

class QWidget;
struct RouterState;

// The documents page. Each builder returns a new page for its route; the caller owns it.

// Recent documents only when query "filter" is "recent".
[[nodiscard]] QWidget* buildDocumentsPage(const RouterState& state);
