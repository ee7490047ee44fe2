#pragma once

class QWidget;
struct RouterState;

// The message template pages: the four lists and their forms. A form opened without a template
// (the route's extra, or an extra of another type) makes a new one. Each builder returns a new
// page with its controller; the caller owns it.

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
