#pragma once

class QWidget;
struct RouterState;

// The pages of contacts, contact lists, associates and the pipeline. Each builder returns a new
// page for its route; the caller owns it. Until a real page lands its builder returns a
// PlaceholderPage titled with the class name.

[[nodiscard]] QWidget* buildContactsPage(const RouterState& state);

[[nodiscard]] QWidget* buildNewContactListPage(const RouterState& state);

[[nodiscard]] QWidget* buildContactListDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildNewContactPage(const RouterState& state);

[[nodiscard]] QWidget* buildContactDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildEditContactPage(const RouterState& state);

[[nodiscard]] QWidget* buildPipelinePage(const RouterState& state);
