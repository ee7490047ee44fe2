#pragma once

#include <QString>

class QWidget;
struct RouterState;

// The pages of the profile and business-knowledge area. Each builder returns a new page for its
// route; the caller owns it. Until a real page lands its builder returns a PlaceholderPage titled
// with the class name.

[[nodiscard]] QWidget* buildProfilePage(const RouterState& state);

[[nodiscard]] QWidget* buildResearchContextRoute(const RouterState& state);

[[nodiscard]] QWidget* buildResearchContextPage(const RouterState& state);

[[nodiscard]] QWidget* buildPlaybooksSetupPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildPlaybookLibraryPage(const RouterState& state);

// An extra that is not a PlaybookLibraryEntry gives no entry.
[[nodiscard]] QWidget* buildPlaybookReadPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildBrandKitPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildWhatIMakePage(const RouterState& state);

// The topic is the HelpTopic whose name equals query "topic" exactly; none otherwise.
[[nodiscard]] QWidget* buildHelpHubPage(const RouterState& state);

// The help hub on one item type ("prompt", "howTo").
[[nodiscard]] QWidget* buildHelpHubItemsPage(const RouterState& state, const QString& itemType);

[[nodiscard]] QWidget* buildMemoryPage(const RouterState& state);

[[nodiscard]] QWidget* buildOperatesSubjectsPage(const RouterState& state);

[[nodiscard]] QWidget* buildCompetitorsPage(const RouterState& state);

[[nodiscard]] QWidget* buildCompetitorDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildTrackerListPage(const RouterState& state);

[[nodiscard]] QWidget* buildTrackerFormPage(const RouterState& state);

[[nodiscard]] QWidget* buildInstructionsRoute(const RouterState& state);
