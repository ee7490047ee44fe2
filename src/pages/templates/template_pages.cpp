#include "pages/templates/template_pages.h"

#include "models/message_template.h"
#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// The template a form route was opened with (its id); none for a new template or an extra of
// another type.
QList<PlaceholderArgument> templatePagesTemplateOf(const RouterState& state)
{
    const auto* messageTemplate = state.extraAs<MessageTemplate>();
    return {{u"template"_s,
             messageTemplate ? std::optional<QString>(messageTemplate->id()) : std::nullopt}};
}
} // namespace

QWidget* buildWhatsAppTemplatesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"WhatsAppTemplatesPage"_s);
}

QWidget* buildWhatsAppTemplateFormPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"WhatsAppTemplateFormPage"_s,
                                  templatePagesTemplateOf(state));
}

QWidget* buildEmailTemplatesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"EmailTemplatesPage"_s);
}

QWidget* buildEmailTemplateFormPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"EmailTemplateFormPage"_s,
                                  templatePagesTemplateOf(state));
}

QWidget* buildSmsTemplatesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"SmsTemplatesPage"_s);
}

QWidget* buildSmsTemplateFormPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"SmsTemplateFormPage"_s, templatePagesTemplateOf(state));
}

QWidget* buildVoiceTemplatesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"VoiceTemplatesPage"_s);
}

QWidget* buildVoiceTemplateFormPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"VoiceTemplateFormPage"_s,
                                  templatePagesTemplateOf(state));
}
