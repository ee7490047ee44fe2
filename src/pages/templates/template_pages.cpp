#include "pages/templates/template_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildWhatsAppTemplatesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"WhatsAppTemplatesPage"_s);
}

QWidget* buildWhatsAppTemplateFormPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"WhatsAppTemplateFormPage"_s);
}

QWidget* buildEmailTemplatesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"EmailTemplatesPage"_s);
}

QWidget* buildEmailTemplateFormPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"EmailTemplateFormPage"_s);
}

QWidget* buildSmsTemplatesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"SmsTemplatesPage"_s);
}

QWidget* buildSmsTemplateFormPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"SmsTemplateFormPage"_s);
}

QWidget* buildVoiceTemplatesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"VoiceTemplatesPage"_s);
}

QWidget* buildVoiceTemplateFormPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"VoiceTemplateFormPage"_s);
}
