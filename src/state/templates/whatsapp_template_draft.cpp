#include "state/templates/whatsapp_template_draft.h"

#include "state/templates/template_rules.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

std::string whatsAppUtf8(const QString& text)
{
    return text.toStdString();
}

bool whatsAppPresent(const QString& text)
{
    return !text.trimmed().isEmpty();
}

WhatsAppButtonDraft whatsAppButtonOf(const TemplateButton& stored)
{
    WhatsAppButtonDraft button;
    const QString type = stored.type.toUpper();
    if (type == u"URL"_s) {
        button.kind = WhatsAppButtonKind::url;
    } else if (type == u"PHONE_NUMBER"_s) {
        button.kind = WhatsAppButtonKind::phone;
    }
    button.label = stored.text;
    button.url = stored.url.value_or(QString());
    button.phone = stored.phoneNumber.value_or(QString());
    if (stored.example && !stored.example->isEmpty()) {
        button.urlExample = stored.example->first();
    }
    return button;
}

bool whatsAppFormKnowsButton(const TemplateButton& stored)
{
    const QString type = stored.type.toUpper();
    return type == u"QUICK_REPLY"_s || type == u"URL"_s || type == u"PHONE_NUMBER"_s;
}

} // namespace

namespace WhatsAppTemplateRules {

QString wireType(WhatsAppButtonKind kind)
{
    switch (kind) {
    case WhatsAppButtonKind::quickReply:
        return u"QUICK_REPLY"_s;
    case WhatsAppButtonKind::url:
        return u"URL"_s;
    case WhatsAppButtonKind::phone:
        break;
    }
    return u"PHONE_NUMBER"_s;
}

QString kindLabel(WhatsAppButtonKind kind)
{
    switch (kind) {
    case WhatsAppButtonKind::quickReply:
        return u"Quick reply"_s;
    case WhatsAppButtonKind::url:
        return u"Link"_s;
    case WhatsAppButtonKind::phone:
        break;
    }
    return u"Phone number"_s;
}

const QList<std::tuple<QString, QString, QString>>& categories()
{
    static const QList<std::tuple<QString, QString, QString>> kCategories{
        {u"MARKETING"_s, u"Marketing"_s, u"Promotions, offers, and updates"_s},
        {u"UTILITY"_s, u"Utility"_s, u"Order confirmations, account alerts, and reminders"_s}};
    return kCategories;
}

QString categoryHelper(const QString& category)
{
    for (const auto& [value, name, helper] : categories()) {
        if (value == category) {
            return helper;
        }
    }
    return {};
}

WhatsAppTemplateDraft initialDraft(const std::optional<MessageTemplate>& editing)
{
    WhatsAppTemplateDraft draft;
    if (!editing) {
        return draft;
    }
    draft.name = editing->templateName();
    draft.language = editing->language().isEmpty() ? u"en"_s : editing->language();
    draft.category = editing->category().value_or(u"UTILITY"_s);
    const TemplateContent& content = editing->content();
    if (const auto body = content.body()) {
        draft.body = body->text.value_or(QString());
    }
    if (const auto header = content.header()) {
        if (header->format && *header->format != u"TEXT"_s) {
            draft.keptHeader = *header;
        } else {
            draft.header = header->text.value_or(QString());
            draft.headerOn = !draft.header.isEmpty();
        }
    }
    if (const auto footer = content.footer()) {
        draft.footer = footer->text.value_or(QString());
        draft.footerOn = !draft.footer.isEmpty();
    }
    if (const auto buttons = content.buttonsComponent(); buttons && buttons->buttons) {
        for (const TemplateButton& stored : *buttons->buttons) {
            if (whatsAppFormKnowsButton(stored)) {
                draft.buttons.append(whatsAppButtonOf(stored));
            } else {
                draft.keptButtons.append(stored);
            }
        }
    }
    for (const qint64 index : TemplateRules::extractPlaceholderIndices(draft.body)) {
        draft.examples.insert(index, QString());
    }
    return draft;
}

QString nameError(const QString& name)
{
    static const QRegularExpression kName(u"^[a-z0-9_]+$"_s);
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return u"Please enter a name"_s;
    }
    if (!kName.match(trimmed).hasMatch()) {
        return u"Use only lowercase letters, numbers and underscores"_s;
    }
    return {};
}

QString bodyError(const QString& body)
{
    return whatsAppPresent(body) ? QString() : u"Please add body text"_s;
}

QString buttonLabelError(const QString& label)
{
    return whatsAppPresent(label) ? QString() : u"Please add a label for this button"_s;
}

QString buttonUrlError(const QString& url)
{
    return whatsAppPresent(url) ? QString() : u"Please add the link this button opens"_s;
}

QString buttonUrlExampleError(const QString& url, const QString& example)
{
    if (url.contains(u"{{"_s) && !whatsAppPresent(example)) {
        return u"WhatsApp needs an example link when the URL has a blank"_s;
    }
    return {};
}

QString buttonPhoneError(const QString& phone)
{
    return whatsAppPresent(phone) ? QString() : u"Please add the phone number this button calls"_s;
}

bool fieldsPass(const WhatsAppTemplateDraft& draft, bool checkName)
{
    if ((checkName && !nameError(draft.name).isEmpty()) || !bodyError(draft.body).isEmpty()) {
        return false;
    }
    for (const WhatsAppButtonDraft& button : draft.buttons) {
        if (!buttonLabelError(button.label).isEmpty()) {
            return false;
        }
        if (button.kind == WhatsAppButtonKind::url &&
            (!buttonUrlError(button.url).isEmpty() ||
             !buttonUrlExampleError(button.url, button.urlExample).isEmpty())) {
            return false;
        }
        if (button.kind == WhatsAppButtonKind::phone && !buttonPhoneError(button.phone).isEmpty()) {
            return false;
        }
    }
    return true;
}

std::optional<qint64> firstMissingExample(const WhatsAppTemplateDraft& draft)
{
    for (const qint64 index : TemplateRules::extractPlaceholderIndices(draft.body.trimmed())) {
        if (!whatsAppPresent(draft.examples.value(index))) {
            return index;
        }
    }
    return std::nullopt;
}

QStringList variables(const WhatsAppTemplateDraft& draft)
{
    QStringList texts;
    for (const qint64 index : TemplateRules::extractPlaceholderIndices(draft.body.trimmed())) {
        texts.append(QString::number(index));
    }
    return texts;
}

Json buttonJson(const WhatsAppButtonDraft& button)
{
    Json json = Json::object();
    json["type"] = whatsAppUtf8(wireType(button.kind));
    json["text"] = whatsAppUtf8(button.label.trimmed());
    if (button.kind == WhatsAppButtonKind::url) {
        json["url"] = whatsAppUtf8(button.url.trimmed());
        if (whatsAppPresent(button.urlExample)) {
            json["example"] = Json::array({whatsAppUtf8(button.urlExample.trimmed())});
        }
    } else if (button.kind == WhatsAppButtonKind::phone) {
        json["phone_number"] = whatsAppUtf8(button.phone.trimmed());
    }
    return json;
}

Json buildContent(const WhatsAppTemplateDraft& draft)
{
    Json components = Json::array();
    const QString header = draft.header.trimmed();
    if (draft.headerOn && !header.isEmpty()) {
        components.push_back(
            Json{{"type", "HEADER"}, {"format", "TEXT"}, {"text", whatsAppUtf8(header)}});
    } else if (draft.keptHeader) {
        components.push_back(draft.keptHeader->toJson());
    }
    const QString body = draft.body.trimmed();
    Json bodyJson{{"type", "BODY"}, {"text", whatsAppUtf8(body)}};
    const QList<qint64> blanks = TemplateRules::extractPlaceholderIndices(body);
    if (!blanks.isEmpty()) {
        Json values = Json::array();
        for (const qint64 index : blanks) {
            values.push_back(whatsAppUtf8(draft.examples.value(index).trimmed()));
        }
        bodyJson["example"] = Json{{"body_text", Json::array({values})}};
    }
    components.push_back(std::move(bodyJson));
    const QString footer = draft.footer.trimmed();
    if (draft.footerOn && !footer.isEmpty()) {
        components.push_back(Json{{"type", "FOOTER"}, {"text", whatsAppUtf8(footer)}});
    }
    if (!draft.buttons.isEmpty() || !draft.keptButtons.isEmpty()) {
        Json buttons = Json::array();
        for (const WhatsAppButtonDraft& button : draft.buttons) {
            if (button.kind == WhatsAppButtonKind::quickReply) {
                buttons.push_back(buttonJson(button));
            }
        }
        for (const WhatsAppButtonDraft& button : draft.buttons) {
            if (button.kind != WhatsAppButtonKind::quickReply) {
                buttons.push_back(buttonJson(button));
            }
        }
        for (const TemplateButton& kept : draft.keptButtons) {
            buttons.push_back(kept.toJson());
        }
        components.push_back(Json{{"type", "BUTTONS"}, {"buttons", std::move(buttons)}});
    }
    return Json{{"components", std::move(components)}};
}

} // namespace WhatsAppTemplateRules
