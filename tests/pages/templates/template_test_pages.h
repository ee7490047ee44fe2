#pragma once

#include "pages/templates/template_list_pages.h"
#include "state/templates/template_list_controller.h"

#include <memory>
#include <utility>

// The list page of a channel with its controller; the rest of `environment` as given.
inline TemplateListPage* templateTestListPage(TemplateChannel channel,
                                              TemplateListPage::Environment environment = {})
{
    environment.controller = std::make_unique<TemplateListController>(
        TemplateListController::Inputs{.channel = channel});
    switch (channel) {
    case TemplateChannel::whatsApp:
        return new WhatsAppTemplatesPage(std::move(environment));
    case TemplateChannel::email:
        return new EmailTemplatesPage(std::move(environment));
    case TemplateChannel::sms:
        return new SmsTemplatesPage(std::move(environment));
    case TemplateChannel::voice:
        break;
    }
    return new VoiceTemplatesPage(std::move(environment));
}
