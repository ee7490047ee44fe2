#pragma once

class QWidget;
struct RouterState;

// The contact, contact-list and pipeline pages built on their controllers. Each
// builder returns a new page for its route; the caller owns it.

// "/contacts": the people and lists tabs.
[[nodiscard]] QWidget* buildContactsPage(const RouterState& state);
// "/contacts/new" and "/contacts/:id/edit": the contact form.
[[nodiscard]] QWidget* buildNewContactPage(const RouterState& state);
[[nodiscard]] QWidget* buildEditContactPage(const RouterState& state);
// "/contacts/:id": one contact.
[[nodiscard]] QWidget* buildContactDetailPage(const RouterState& state);
// "/contact-lists/:id" and "/contact-lists/new".
[[nodiscard]] QWidget* buildContactListDetailPage(const RouterState& state);
[[nodiscard]] QWidget* buildNewContactListPage(const RouterState& state);
// "/pipeline": the sales prospects.
[[nodiscard]] QWidget* buildPipelinePage(const RouterState& state);
