#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The state of the user's consent to AI processing. Reading never fails: a value of an
// unexpected type reads as the field's default.
class AiConsentStatus final {
public:
    struct Fields {
        bool granted = false;
        bool requiresConsent = true;
        // Version of the consent text agreed to.
        std::optional<qint64> version = {};
        // Kept as the text received, never parsed.
        std::optional<QString> grantedAt = {};
    };

    // Not granted, consent required.
    AiConsentStatus() = default;
    explicit AiConsentStatus(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // A value that is not an object reads like {}.
    [[nodiscard]] static AiConsentStatus fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] bool granted() const { return m_f.granted; }
    [[nodiscard]] bool requiresConsent() const { return m_f.requiresConsent; }
    [[nodiscard]] const std::optional<qint64>& version() const { return m_f.version; }
    [[nodiscard]] const std::optional<QString>& grantedAt() const { return m_f.grantedAt; }

private:
    Fields m_f;
};
