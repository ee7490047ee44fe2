#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// A reusable outreach message (WhatsApp, e-mail, SMS or voice) as the template service returns
// it. Only what the template form routes hand on so far: the template's identity. Read-only.
class MessageTemplate final {
public:
    struct Fields {
        QString id = {};
        QString templateName = {};
    };

    explicit MessageTemplate(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "id" and "templateName", each any value as text, empty when absent. Fails for a value
    // that is not an object.
    [[nodiscard]] static MessageTemplate fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& templateName() const { return m_f.templateName; }

private:
    Fields m_f;
};
