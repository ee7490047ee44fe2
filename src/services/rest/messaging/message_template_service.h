#pragma once

#include "models/message_template.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>
#include <utility>

// What one sync of the WhatsApp templates changed.
class TemplateSyncResult final {
public:
    TemplateSyncResult(int updated, int imported, int removed)
        : m_updated(updated)
        , m_imported(imported)
        , m_removed(removed)
    {
    }

    // "updated", "imported" and "removed" (0 when absent, decimals truncated); "examined" and
    // "skipped" must be numbers when present. Another type fails the reading.
    [[nodiscard]] static TemplateSyncResult fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] int updated() const { return m_updated; }
    [[nodiscard]] int imported() const { return m_imported; }
    [[nodiscard]] int removed() const { return m_removed; }
    // "Up to date", or "2 new, 1 removed from WhatsApp".
    [[nodiscard]] QString summaryMessage() const;

private:
    int m_updated = 0;
    int m_imported = 0;
    int m_removed = 0;
};

// The client of the outreach message templates of the four channels. Holds no state. Every
// failure is logged ("[MessageTemplateService] ...") and passed on; absent and false results
// come only from replies without the expected shape. A create or update whose 2xx reply names a
// failure ("status" "error", or "success" false) fails too. Template ids travel as one encoded
// path segment.
class MessageTemplateService final {
public:
    // The channel and vendor words of each channel.
    static constexpr const char* kWhatsAppChannel = "WHATSAPP";
    static constexpr const char* kWhatsAppVendor = "meta";
    static constexpr const char* kEmailChannel = "EMAIL";
    static constexpr const char* kEmailVendor = "ses";
    static constexpr const char* kSmsChannel = "SMS";
    static constexpr const char* kSmsVendor = "tyro";
    static constexpr const char* kVoiceChannel = "VOICE";
    static constexpr const char* kVoiceVendor = "bolna";

    [[nodiscard]] QCoro::Task<QList<MessageTemplate>> listTemplates(QString channel,
                                                                    QString vendor) const;
    [[nodiscard]] QCoro::Task<QList<MessageTemplate>> listWhatsAppTemplates() const;
    [[nodiscard]] QCoro::Task<std::optional<TemplateSyncResult>> syncTemplates() const;

    [[nodiscard]] QCoro::Task<std::optional<MessageTemplate>>
    createTemplate(QString category, nlohmann::ordered_json content, QString language,
                   QString templateName, QStringList variables) const;
    [[nodiscard]] QCoro::Task<std::optional<MessageTemplate>>
    updateTemplate(QString templateId, std::optional<QString> category,
                   nlohmann::ordered_json content, QStringList variables) const;
    [[nodiscard]] QCoro::Task<std::optional<MessageTemplate>>
    createEmailTemplate(QString body, QString language, QString subject, QString templateName,
                        QStringList variables) const;
    [[nodiscard]] QCoro::Task<std::optional<MessageTemplate>>
    updateEmailTemplate(QString templateId, QString body, QString subject,
                        QStringList variables) const;
    // "dltTemplateId" and "principleEntityId" are sent only when given and not empty.
    [[nodiscard]] QCoro::Task<std::optional<MessageTemplate>>
    createSmsTemplate(std::optional<QString> dltTemplateId, QString language,
                      std::optional<QString> principalEntityId, QString templateName, QString text,
                      QStringList variables) const;
    // Both ids are always sent, null when not given.
    [[nodiscard]] QCoro::Task<std::optional<MessageTemplate>>
    updateSmsTemplate(QString templateId, std::optional<QString> dltTemplateId,
                      std::optional<QString> principalEntityId, QString text,
                      QStringList variables) const;
    // The standing details (label, value) go out in the order given.
    [[nodiscard]] QCoro::Task<std::optional<MessageTemplate>>
    createVoiceTemplate(QList<std::pair<QString, QString>> callerInputsDefaults, QString language,
                        QString persona, QStringList questions, QString templateName) const;
    [[nodiscard]] QCoro::Task<std::optional<MessageTemplate>>
    updateVoiceTemplate(QString templateId, QList<std::pair<QString, QString>> callerInputsDefaults,
                        QString language, QString persona, QStringList questions) const;
    // True for any 2xx reply, whatever its body (a 204 included).
    [[nodiscard]] QCoro::Task<bool> deleteTemplate(QString templateId) const;

private:
    [[nodiscard]] QCoro::Task<std::optional<MessageTemplate>>
    send(std::optional<QString> templateId, nlohmann::ordered_json body, QString operation) const;
};
