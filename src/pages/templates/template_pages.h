#pragma once

class QWidget;
struct RouterState;

// The message template pages. A form opened without a template (the extra) is a new template. Each
// builder returns a new page for its route; the caller owns it. Until a real page lands its builder
// returns a PlaceholderPage titled with the class name.

// Shown in a band.
[[nodiscard]] QWidget* buildWhatsAppTemplatesPage(const RouterState& state);

[[nodiscard]] QWidget* buildWhatsAppTemplateFormPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildEmailTemplatesPage(const RouterState& state);

[[nodiscard]] QWidget* buildEmailTemplateFormPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildSmsTemplatesPage(const RouterState& state);

[[nodiscard]] QWidget* buildSmsTemplateFormPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildVoiceTemplatesPage(const RouterState& state);

[[nodiscard]] QWidget* buildVoiceTemplateFormPage(const RouterState& state);
