#include "app/router/builders/template_builders.h"

#include "models/message_template.h"
#include "pages/templates/template_form_pages.h"
#include "pages/templates/template_list_pages.h"
#include "pages/templates/whatsapp_template_form_page.h"
#include "state/navigation_sink.h"
#include "state/router_state.h"
#include "state/templates/template_form_controller.h"
#include "state/templates/template_list_controller.h"
#include "state/templates/template_rules.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename Page> QWidget* templateBuildersList(TemplateChannel channel)
{
    typename Page::Environment environment;
    environment.controller = std::make_unique<TemplateListController>(
        TemplateListController::Inputs{.channel = channel});
    const QString form = TemplateRules::textsOf(channel).listPath + u"/edit"_s;
    environment.openForm =
        [form](std::optional<MessageTemplate> messageTemplate) -> QCoro::Task<void> {
        std::any extra;
        if (messageTemplate) {
            extra = *messageTemplate;
        }
        auto pushing = NavigationSink::instance().pushForResult(form, std::move(extra));
        co_await std::move(pushing);
    };
    return new Page(std::move(environment));
}

template <typename Page>
QWidget* templateBuildersForm(TemplateChannel channel, const RouterState& state)
{
    typename Page::Environment environment;
    TemplateFormController::Inputs inputs{.channel = channel};
    if (const auto* messageTemplate = state.extraAs<MessageTemplate>()) {
        inputs.editing = *messageTemplate;
    }
    environment.controller = std::make_unique<TemplateFormController>(std::move(inputs));
    return new Page(std::move(environment));
}

} // namespace

QWidget* buildWhatsAppTemplatesPage(const RouterState&)
{
    return templateBuildersList<WhatsAppTemplatesPage>(TemplateChannel::whatsApp);
}

QWidget* buildWhatsAppTemplateFormPage(const RouterState& state)
{
    return templateBuildersForm<WhatsAppTemplateFormPage>(TemplateChannel::whatsApp, state);
}

QWidget* buildEmailTemplatesPage(const RouterState&)
{
    return templateBuildersList<EmailTemplatesPage>(TemplateChannel::email);
}

QWidget* buildEmailTemplateFormPage(const RouterState& state)
{
    return templateBuildersForm<EmailTemplateFormPage>(TemplateChannel::email, state);
}

QWidget* buildSmsTemplatesPage(const RouterState&)
{
    return templateBuildersList<SmsTemplatesPage>(TemplateChannel::sms);
}

QWidget* buildSmsTemplateFormPage(const RouterState& state)
{
    return templateBuildersForm<SmsTemplateFormPage>(TemplateChannel::sms, state);
}

QWidget* buildVoiceTemplatesPage(const RouterState&)
{
    return templateBuildersList<VoiceTemplatesPage>(TemplateChannel::voice);
}

QWidget* buildVoiceTemplateFormPage(const RouterState& state)
{
    return templateBuildersForm<VoiceTemplateFormPage>(TemplateChannel::voice, state);
}
