#include "services/rest/messaging/message_template_service.h"

#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <cmath>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

const QString kMessageTemplatesPath = QStringLiteral("/messaging/templates");

QString messageTemplatePath(const QString& id)
{
    return kMessageTemplatesPath + QLatin1Char('/') + RepositoryConventions::pathSegment(id);
}

constexpr RestCall::Origin kMessageTemplateService{lcContent, "MessageTemplateService"};

QList<MessageTemplate> messageTemplatesOf(const Json& body)
{
    QList<MessageTemplate> templates;
    if (const Json* data = DomainReply::dataObject(body)) {
        const Json* items = JsonRead::find(*data, "items");
        if (items && !items->is_array()) {
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data.items"),
                                QStringLiteral("expected a list"));
        }
        if (items) {
            templates = DomainReply::records<MessageTemplate>(DomainReply::objectsOf(*items));
        }
    }
    return templates;
}

int messageTemplateCount(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    if (!value) {
        return 0;
    }
    if (!value->is_number()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromLatin1(key),
                            QStringLiteral("expected a number, found ") +
                                JsonRead::typeName(*value));
    }
    return int(std::trunc(value->get<double>()));
}

Json messageTemplateHead(const char* channel, const char* vendor, const QString& templateName)
{
    Json body = Json::object();
    body["channel"] = channel;
    body["vendor"] = vendor;
    body["templateName"] = JsonWrite::text(templateName);
    return body;
}

Json messageTemplateVoiceContent(const QList<std::pair<QString, QString>>& defaults,
                                 const QString& language, const QString& persona,
                                 const QStringList& questions)
{
    Json inputs = Json::object();
    for (const auto& [label, value] : defaults) {
        inputs[label.toStdString()] = JsonWrite::text(value);
    }
    Json content = Json::object();
    content["persona"] = JsonWrite::text(persona);
    content["questionnaire"] = JsonWrite::textList(questions);
    content["callerInputsDefaults"] = std::move(inputs);
    content["language"] = JsonWrite::text(language);
    return content;
}

Json messageTemplateEmailContent(const QString& subject, const QString& body)
{
    Json content = Json::object();
    content["subject"] = JsonWrite::text(subject);
    content["body"] = JsonWrite::text(body);
    return content;
}

// The saved template of a create or update reply; a reply that names a failure throws.
std::optional<MessageTemplate> messageTemplateSaved(const Json& body)
{
    if (body.is_object()) {
        const Json* status = JsonRead::find(body, "status");
        const Json* success = JsonRead::find(body, "success");
        if ((status && status->is_string() && status->get<std::string>() == "error") ||
            (success && success->is_boolean() && !success->get<bool>())) {
            throw std::runtime_error("the reply names a failure: " + body.dump());
        }
    }
    return DomainReply::dataRecord<MessageTemplate>(body);
}

} // namespace

TemplateSyncResult TemplateSyncResult::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    messageTemplateCount(json, "examined");
    messageTemplateCount(json, "skipped");
    return TemplateSyncResult(messageTemplateCount(json, "updated"),
                              messageTemplateCount(json, "imported"),
                              messageTemplateCount(json, "removed"));
}

QString TemplateSyncResult::summaryMessage() const
{
    QStringList parts;
    if (m_imported > 0) {
        parts.append(QString::number(m_imported) + QStringLiteral(" new"));
    }
    if (m_updated > 0) {
        parts.append(QString::number(m_updated) + QStringLiteral(" updated"));
    }
    if (m_removed > 0) {
        parts.append(QString::number(m_removed) + QStringLiteral(" removed"));
    }
    if (parts.isEmpty()) {
        return QStringLiteral("Up to date");
    }
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" from WhatsApp");
}

QCoro::Task<QList<MessageTemplate>> MessageTemplateService::listTemplates(QString channel,
                                                                          QString vendor) const
{
    HttpRequest request = HttpRequest::get(kMessageTemplatesPath);
    request.query = {{QStringLiteral("channel"), channel},
                     {QStringLiteral("vendor"), vendor},
                     {QStringLiteral("limit"), QStringLiteral("all")}};
    return RestCall::json(kMessageTemplateService.failed(QStringLiteral("listTemplates")),
                          std::move(request), messageTemplatesOf);
}

QCoro::Task<QList<MessageTemplate>> MessageTemplateService::listWhatsAppTemplates() const
{
    return listTemplates(QString::fromLatin1(kWhatsAppChannel),
                         QString::fromLatin1(kWhatsAppVendor));
}

QCoro::Task<std::optional<TemplateSyncResult>> MessageTemplateService::syncTemplates() const
{
    return RestCall::json(kMessageTemplateService.failed(QStringLiteral("syncTemplates")),
                          HttpRequest::post(kMessageTemplatesPath + QStringLiteral("/sync")),
                          DomainReply::dataRecord<TemplateSyncResult>);
}

QCoro::Task<std::optional<MessageTemplate>>
MessageTemplateService::send(std::optional<QString> templateId, nlohmann::ordered_json body,
                             QString operation) const
{
    return RestCall::json(
        templateId ? kMessageTemplateService.failed(operation + QLatin1Char('(') + *templateId +
                                                    QLatin1Char(')'))
                   : kMessageTemplateService.failed(operation),
        [templateId, body = std::move(body)] {
            return templateId ? HttpRequest::put(messageTemplatePath(*templateId), body)
                              : HttpRequest::post(kMessageTemplatesPath, body);
        },
        messageTemplateSaved);
}

QCoro::Task<std::optional<MessageTemplate>>
MessageTemplateService::createTemplate(QString category, nlohmann::ordered_json content,
                                       QString language, QString templateName,
                                       QStringList variables) const
{
    Json body = messageTemplateHead(kWhatsAppChannel, kWhatsAppVendor, templateName);
    body["category"] = JsonWrite::text(category);
    body["language"] = JsonWrite::text(language);
    body["content"] = std::move(content);
    body["variables"] = JsonWrite::textList(variables);
    return send(std::nullopt, std::move(body), QStringLiteral("createTemplate"));
}

QCoro::Task<std::optional<MessageTemplate>>
MessageTemplateService::updateTemplate(QString templateId, std::optional<QString> category,
                                       nlohmann::ordered_json content, QStringList variables) const
{
    Json body = Json::object();
    body["content"] = std::move(content);
    body["variables"] = JsonWrite::textList(variables);
    if (category) {
        body["category"] = JsonWrite::text(*category);
    }
    return send(templateId, std::move(body), QStringLiteral("updateTemplate"));
}

QCoro::Task<std::optional<MessageTemplate>>
MessageTemplateService::createEmailTemplate(QString body, QString language, QString subject,
                                            QString templateName, QStringList variables) const
{
    Json request = messageTemplateHead(kEmailChannel, kEmailVendor, templateName);
    request["language"] = JsonWrite::text(language);
    request["content"] = messageTemplateEmailContent(subject, body);
    request["variables"] = JsonWrite::textList(variables);
    return send(std::nullopt, std::move(request), QStringLiteral("createEmailTemplate"));
}

QCoro::Task<std::optional<MessageTemplate>>
MessageTemplateService::updateEmailTemplate(QString templateId, QString body, QString subject,
                                            QStringList variables) const
{
    Json request = Json::object();
    request["content"] = messageTemplateEmailContent(subject, body);
    request["variables"] = JsonWrite::textList(variables);
    return send(templateId, std::move(request), QStringLiteral("updateEmailTemplate"));
}

QCoro::Task<std::optional<MessageTemplate>>
MessageTemplateService::createSmsTemplate(std::optional<QString> dltTemplateId, QString language,
                                          std::optional<QString> principalEntityId,
                                          QString templateName, QString text,
                                          QStringList variables) const
{
    Json content = Json::object();
    content["text"] = JsonWrite::text(text);
    if (dltTemplateId && !dltTemplateId->isEmpty()) {
        content["dltTemplateId"] = JsonWrite::text(*dltTemplateId);
    }
    if (principalEntityId && !principalEntityId->isEmpty()) {
        content["principleEntityId"] = JsonWrite::text(*principalEntityId);
    }
    Json body = messageTemplateHead(kSmsChannel, kSmsVendor, templateName);
    body["language"] = JsonWrite::text(language);
    body["content"] = std::move(content);
    body["variables"] = JsonWrite::textList(variables);
    return send(std::nullopt, std::move(body), QStringLiteral("createSmsTemplate"));
}

QCoro::Task<std::optional<MessageTemplate>>
MessageTemplateService::updateSmsTemplate(QString templateId, std::optional<QString> dltTemplateId,
                                          std::optional<QString> principalEntityId, QString text,
                                          QStringList variables) const
{
    Json content = Json::object();
    content["text"] = JsonWrite::text(text);
    content["dltTemplateId"] = JsonWrite::text(dltTemplateId);
    content["principleEntityId"] = JsonWrite::text(principalEntityId);
    Json body = Json::object();
    body["content"] = std::move(content);
    body["variables"] = JsonWrite::textList(variables);
    return send(templateId, std::move(body), QStringLiteral("updateSmsTemplate"));
}

QCoro::Task<std::optional<MessageTemplate>>
MessageTemplateService::createVoiceTemplate(QList<std::pair<QString, QString>> callerInputsDefaults,
                                            QString language, QString persona,
                                            QStringList questions, QString templateName) const
{
    Json body = messageTemplateHead(kVoiceChannel, kVoiceVendor, templateName);
    body["language"] = JsonWrite::text(language);
    body["content"] =
        messageTemplateVoiceContent(callerInputsDefaults, language, persona, questions);
    body["variables"] = Json::array();
    return send(std::nullopt, std::move(body), QStringLiteral("createVoiceTemplate"));
}

QCoro::Task<std::optional<MessageTemplate>> MessageTemplateService::updateVoiceTemplate(
    QString templateId, QList<std::pair<QString, QString>> callerInputsDefaults, QString language,
    QString persona, QStringList questions) const
{
    Json body = Json::object();
    body["content"] =
        messageTemplateVoiceContent(callerInputsDefaults, language, persona, questions);
    body["variables"] = Json::array();
    return send(templateId, std::move(body), QStringLiteral("updateVoiceTemplate"));
}

QCoro::Task<bool> MessageTemplateService::deleteTemplate(QString templateId) const
{
    // A 2xx reply alone confirms nothing: only a body that says so counts as removed.
    return RestCall::json(
        kMessageTemplateService.failed("deleteTemplate", templateId),
        [templateId] { return HttpRequest::del(messageTemplatePath(templateId)); },
        [](const Json& body) { return DomainReply::isSuccess(body); });
}
