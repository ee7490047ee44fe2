#pragma once

#include "models/json_object.h"
#include "utils/timestamp.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

enum class MessageTemplateStatus { draft, pendingApproval, approved, rejected, paused, failed };

// Upper-cased and compared with "DRAFT", "PENDING_APPROVAL", "APPROVED", "REJECTED", "PAUSED",
// "FAILED"; absent and any other text give draft.
[[nodiscard]] MessageTemplateStatus
messageTemplateStatusFromWire(const std::optional<QString>& text);

// One button of a WhatsApp template.
struct TemplateButton {
    // Upper-cased.
    QString type = QStringLiteral("QUICK_REPLY");
    QString text;
    std::optional<QString> url = {};
    std::optional<QString> phoneNumber = {};
    std::optional<QStringList> example = {};

    // "type" and "text" any value as text; "url", "phone_number" strict text; "example" a strict
    // list whose elements are read as text.
    [[nodiscard]] static TemplateButton fromJson(const nlohmann::ordered_json& json);
    // "type", "text", then "url" and "phone_number" when present, "example" when not empty.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// One component of a WhatsApp template: "HEADER", "BODY", "FOOTER" or "BUTTONS".
struct TemplateComponent {
    // Upper-cased.
    QString type;
    // Upper-cased (the header's format).
    std::optional<QString> format = {};
    std::optional<QString> text = {};
    std::optional<QList<TemplateButton>> buttons = {};
    // Sample values for the placeholders.
    std::optional<JsonObject> example = {};

    [[nodiscard]] static TemplateComponent fromJson(const nlohmann::ordered_json& json);
    // "type", then "format", "text", "buttons" and "example" each only when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// The WhatsApp content of a template.
struct TemplateContent {
    QList<TemplateComponent> components = {};
    // The template's state as Meta reports it.
    std::optional<QString> metaStatus = {};

    // Any value: an object with "components" and "metaStatus", a list of components (the older
    // shape) or anything else (the empty content). List elements that are not objects are
    // passed over.
    [[nodiscard]] static TemplateContent fromJson(const nlohmann::ordered_json& value);
    // "components", then "metaStatus" when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] std::optional<TemplateComponent> header() const;
    [[nodiscard]] std::optional<TemplateComponent> body() const;
    [[nodiscard]] std::optional<TemplateComponent> footer() const;
    [[nodiscard]] std::optional<TemplateComponent> buttonsComponent() const;

private:
    [[nodiscard]] std::optional<TemplateComponent> firstOfType(const char* type) const;
};

// A reusable outreach message (WhatsApp, e-mail, SMS or voice) as the template service returns
// it: the common fields, the WhatsApp content and the raw content object from which the other
// channels' fields are read. Read-only.
class MessageTemplate final {
public:
    struct Fields {
        QString id = {};
        std::optional<QString> channel = {};
        std::optional<QString> vendor = {};
        QString templateName = {};
        // The vendor's id of the template.
        std::optional<QString> templateId = {};
        std::optional<QString> category = {};
        QString language = QStringLiteral("en");
        MessageTemplateStatus status = MessageTemplateStatus::draft;
        TemplateContent content = {};
        // "content" as it came, when it is an object.
        std::optional<JsonObject> contentJson = {};
        std::optional<QStringList> variables = {};
        std::optional<QString> rejectionReason = {};
        std::optional<Timestamp> approvedAt = {};
        std::optional<Timestamp> rejectedAt = {};
        Timestamp createdAt = Timestamp::now();
        Timestamp updatedAt = Timestamp::now();
    };

    explicit MessageTemplate(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "id", "channel", "vendor", "templateName" and "language" any value as text; the other
    // texts, "variables" (a list) and the content's strict keys throw JsonReadError for another
    // type. Times that are absent or do not parse are absent, "createdAt" and "updatedAt" then
    // the time of reading.
    [[nodiscard]] static MessageTemplate fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const std::optional<QString>& channel() const { return m_f.channel; }
    [[nodiscard]] const std::optional<QString>& vendor() const { return m_f.vendor; }
    [[nodiscard]] const QString& templateName() const { return m_f.templateName; }
    [[nodiscard]] const std::optional<QString>& templateId() const { return m_f.templateId; }
    [[nodiscard]] const std::optional<QString>& category() const { return m_f.category; }
    [[nodiscard]] const QString& language() const { return m_f.language; }
    [[nodiscard]] MessageTemplateStatus status() const { return m_f.status; }
    [[nodiscard]] const TemplateContent& content() const { return m_f.content; }
    [[nodiscard]] const std::optional<JsonObject>& contentJson() const { return m_f.contentJson; }
    [[nodiscard]] const std::optional<QStringList>& variables() const { return m_f.variables; }
    [[nodiscard]] const std::optional<QString>& rejectionReason() const
    {
        return m_f.rejectionReason;
    }
    [[nodiscard]] const std::optional<Timestamp>& approvedAt() const { return m_f.approvedAt; }
    [[nodiscard]] const std::optional<Timestamp>& rejectedAt() const { return m_f.rejectedAt; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }

    // Read from contentJson: absent when there is none or the key is missing; a present value
    // of another type than text throws JsonReadError.
    [[nodiscard]] std::optional<QString> emailSubject() const;
    [[nodiscard]] std::optional<QString> emailBody() const;
    [[nodiscard]] std::optional<QString> smsText() const;
    // The carrier registration id of the SMS template.
    [[nodiscard]] std::optional<QString> dltTemplateId() const;
    // The sender's registered entity id.
    [[nodiscard]] std::optional<QString> principleEntityId() const;
    [[nodiscard]] std::optional<QString> voicePersona() const;
    // Each element as text; empty when missing; a value that is not a list throws.
    [[nodiscard]] QStringList voiceQuestionnaire() const;
    // Each value as text, null as ""; empty when not an object.
    [[nodiscard]] QList<std::pair<QString, QString>> voiceCallerInputsDefaults() const;

    // "Marketing", "Utility", "Authentication" for those categories in any case; another
    // category as it is; no category "".
    [[nodiscard]] QString categoryDisplayName() const;
    // The label of a language code in any case ("en_gb" is "English (UK)"); an unknown code is
    // returned as given.
    [[nodiscard]] static QString languageDisplayName(const QString& code);

private:
    [[nodiscard]] std::optional<QString> contentText(const char* key) const;

    Fields m_f;
};
