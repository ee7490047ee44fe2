#pragma once

class QWidget;
struct RouterState;

// The mentions pages: the dossier request form, today's mentions and one compiled dossier. Each
// builder returns a new page for its route; the caller owns it.

[[nodiscard]] QWidget* buildMentionsDossierPage(const RouterState& state);

[[nodiscard]] QWidget* buildMentionsCurrentPage(const RouterState& state);

[[nodiscard]] QWidget* buildMentionsDossierReportPage(const RouterState& state);
