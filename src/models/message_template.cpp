#include "models/message_template.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

using Json = nlohmann::ordered_json;

std::optional<QString> templateUpperText(const Json& json, const char* key)
{
    const std::optional<QString> text = JsonRead::anyAsText(json, key);
    return text ? std::optional<QString>(text->toUpper()) : std::nullopt;
}

std::optional<QStringList> templateTextList(const Json& json, const char* key)
{
    if (!JsonRead::find(json, key)) {
        return std::nullopt;
    }
    return JsonRead::textFormList(json, key);
}

// A value that is already a time is taken; non-empty text that parses; else absent.
std::optional<Timestamp> templateDate(const Json& json, const char* key)
{
    const std::optional<QString> text = JsonRead::lenientText(json, key);
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    return Timestamp::parseIso8601(*text);
}

void templatePut(Json& json, const char* key, const std::optional<QString>& value)
{
    if (value) {
        json[key] = JsonWrite::text(*value);
    }
}

constexpr std::array<std::pair<const char*, const char*>, 14> kTemplateLanguages{{
    {"en", "English"},
    {"en_us", "English (US)"},
    {"en_gb", "English (UK)"},
    {"hi", "Hindi"},
    {"bn", "Bengali"},
    {"ta", "Tamil"},
    {"te", "Telugu"},
    {"mr", "Marathi"},
    {"gu", "Gujarati"},
    {"kn", "Kannada"},
    {"ml", "Malayalam"},
    {"pa", "Punjabi"},
    {"es", "Spanish"},
    {"ar", "Arabic"},
}};

} // namespace

MessageTemplateStatus messageTemplateStatusFromWire(const std::optional<QString>& text)
{
    using S = MessageTemplateStatus;
    static const std::pair<const char*, S> kNames[] = {
        {"DRAFT", S::draft},       {"PENDING_APPROVAL", S::pendingApproval},
        {"APPROVED", S::approved}, {"REJECTED", S::rejected},
        {"PAUSED", S::paused},     {"FAILED", S::failed}};
    const QString upper = text.value_or(QString()).toUpper();
    for (const auto& [name, status] : kNames) {
        if (upper == QLatin1String(name)) {
            return status;
        }
    }
    return S::draft;
}

TemplateButton TemplateButton::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    TemplateButton button;
    button.type = templateUpperText(json, "type").value_or(QStringLiteral("QUICK_REPLY"));
    button.text = JsonRead::anyAsText(json, "text").value_or(QString());
    button.url = JsonRead::optionalText(json, "url");
    button.phoneNumber = JsonRead::optionalText(json, "phone_number");
    button.example = templateTextList(json, "example");
    return button;
}

Json TemplateButton::toJson() const
{
    Json json = Json::object();
    json["type"] = JsonWrite::text(type);
    json["text"] = JsonWrite::text(text);
    templatePut(json, "url", url);
    templatePut(json, "phone_number", phoneNumber);
    if (example && !example->isEmpty()) {
        json["example"] = JsonWrite::textList(*example);
    }
    return json;
}

TemplateComponent TemplateComponent::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    TemplateComponent component;
    component.type = templateUpperText(json, "type").value_or(QString());
    component.format = templateUpperText(json, "format");
    component.text = JsonRead::anyAsText(json, "text");
    if (const Json* buttons = JsonRead::find(json, "buttons")) {
        if (!buttons->is_array()) {
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("buttons"),
                                QStringLiteral("expected a list, got ") +
                                    JsonRead::typeName(*buttons));
        }
        QList<TemplateButton> read;
        JsonRead::forEachObject(json, "buttons", [&](const Json& element) {
            read.append(TemplateButton::fromJson(element));
        });
        component.buttons = std::move(read);
    }
    component.example = JsonObject::strictCopyOf(json, "example");
    return component;
}

Json TemplateComponent::toJson() const
{
    Json json = Json::object();
    json["type"] = JsonWrite::text(type);
    templatePut(json, "format", format);
    templatePut(json, "text", text);
    if (buttons) {
        Json list = Json::array();
        for (const TemplateButton& button : *buttons) {
            list.push_back(button.toJson());
        }
        json["buttons"] = std::move(list);
    }
    if (example) {
        json["example"] = example->json();
    }
    return json;
}

TemplateContent TemplateContent::fromJson(const Json& value)
{
    TemplateContent content;
    if (value.is_object()) {
        if (const Json* components = JsonRead::find(value, "components")) {
            if (!components->is_array()) {
                throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("components"),
                                    QStringLiteral("expected a list, got ") +
                                        JsonRead::typeName(*components));
            }
        }
        JsonRead::forEachObject(value, "components", [&](const Json& element) {
            content.components.append(TemplateComponent::fromJson(element));
        });
        content.metaStatus = JsonRead::optionalText(value, "metaStatus");
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i].is_object()) {
                JsonRead::readNested(("[" + std::to_string(i) + "]").c_str(), [&] {
                    content.components.append(TemplateComponent::fromJson(value[i]));
                });
            }
        }
    }
    return content;
}

Json TemplateContent::toJson() const
{
    Json list = Json::array();
    for (const TemplateComponent& component : components) {
        list.push_back(component.toJson());
    }
    Json json = Json::object();
    json["components"] = std::move(list);
    templatePut(json, "metaStatus", metaStatus);
    return json;
}

std::optional<TemplateComponent> TemplateContent::firstOfType(const char* type) const
{
    for (const TemplateComponent& component : components) {
        if (component.type == QLatin1String(type)) {
            return component;
        }
    }
    return std::nullopt;
}

std::optional<TemplateComponent> TemplateContent::header() const
{
    return firstOfType("HEADER");
}

std::optional<TemplateComponent> TemplateContent::body() const
{
    return firstOfType("BODY");
}

std::optional<TemplateComponent> TemplateContent::footer() const
{
    return firstOfType("FOOTER");
}

std::optional<TemplateComponent> TemplateContent::buttonsComponent() const
{
    return firstOfType("BUTTONS");
}

MessageTemplate MessageTemplate::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    Fields f;
    f.id = anyAsText(json, "id").value_or(QString());
    f.channel = anyAsText(json, "channel");
    f.vendor = anyAsText(json, "vendor");
    f.templateName = anyAsText(json, "templateName").value_or(QString());
    f.templateId = optionalText(json, "templateId");
    f.category = optionalText(json, "category");
    f.language = anyAsText(json, "language").value_or(QStringLiteral("en"));
    f.status = messageTemplateStatusFromWire(optionalText(json, "status"));
    if (const Json* content = find(json, "content")) {
        readNested("content", [&] { f.content = TemplateContent::fromJson(*content); });
    }
    f.contentJson = JsonObject::copyOf(json, "content");
    if (find(json, "variables")) {
        f.variables = textFormList(json, "variables");
    }
    f.rejectionReason = optionalText(json, "rejectionReason");
    f.approvedAt = templateDate(json, "approvedAt");
    f.rejectedAt = templateDate(json, "rejectedAt");
    f.createdAt = templateDate(json, "createdAt").value_or(Timestamp::now());
    f.updatedAt = templateDate(json, "updatedAt").value_or(Timestamp::now());
    return MessageTemplate(std::move(f));
}

std::optional<QString> MessageTemplate::contentText(const char* key) const
{
    if (!m_f.contentJson) {
        return std::nullopt;
    }
    return JsonRead::optionalText(m_f.contentJson->json(), key);
}

std::optional<QString> MessageTemplate::emailSubject() const
{
    return contentText("subject");
}

std::optional<QString> MessageTemplate::emailBody() const
{
    return contentText("body");
}

std::optional<QString> MessageTemplate::smsText() const
{
    return contentText("text");
}

std::optional<QString> MessageTemplate::dltTemplateId() const
{
    return contentText("dltTemplateId");
}

std::optional<QString> MessageTemplate::principleEntityId() const
{
    return contentText("principleEntityId");
}

std::optional<QString> MessageTemplate::voicePersona() const
{
    return contentText("persona");
}

QStringList MessageTemplate::voiceQuestionnaire() const
{
    if (!m_f.contentJson) {
        return {};
    }
    return JsonRead::textFormList(m_f.contentJson->json(), "questionnaire");
}

QList<std::pair<QString, QString>> MessageTemplate::voiceCallerInputsDefaults() const
{
    QList<std::pair<QString, QString>> defaults;
    if (!m_f.contentJson) {
        return defaults;
    }
    const Json* inputs = JsonRead::lenientObject(m_f.contentJson->json(), "callerInputsDefaults");
    if (!inputs) {
        return defaults;
    }
    for (const auto& item : inputs->items()) {
        defaults.append({QString::fromStdString(item.key()),
                         item.value().is_null()
                             ? QString()
                             : JsonRead::boundedTextForm(item.value()).value_or(QString())});
    }
    return defaults;
}

QString MessageTemplate::categoryDisplayName() const
{
    if (!m_f.category) {
        return {};
    }
    const QString upper = m_f.category->toUpper();
    if (upper == QLatin1String("MARKETING")) {
        return QStringLiteral("Marketing");
    }
    if (upper == QLatin1String("UTILITY")) {
        return QStringLiteral("Utility");
    }
    if (upper == QLatin1String("AUTHENTICATION")) {
        return QStringLiteral("Authentication");
    }
    return *m_f.category;
}

QString MessageTemplate::languageDisplayName(const QString& code)
{
    const QString lower = code.toLower();
    for (const auto& [name, label] : kTemplateLanguages) {
        if (lower == QLatin1String(name)) {
            return QString::fromLatin1(label);
        }
    }
    return code;
}
