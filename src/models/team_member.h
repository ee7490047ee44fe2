#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One person in a leader's workspace team, as the office pages list and edit them. Carries no
// permission flags. Role, status and onboarding status are kept exactly as sent.
class TeamMember final {
public:
    struct Fields {
        QString id = {};
        QString userId = {};
        QString name = {};
        QString email = {};
        std::optional<QString> phone = {};
        // Address of the avatar image.
        std::optional<QString> avatar = {};
        std::optional<QString> introduction = {};
        // The member's social-media links; null when the member has none. Always an object.
        std::shared_ptr<const nlohmann::ordered_json> smLinks = {};
        // Elements as they came; null when absent. Always a list.
        std::shared_ptr<const nlohmann::ordered_json> languages = {};
        QString onboardingStatus = QStringLiteral("PENDING");
        std::optional<QString> twitterId = {};
        // "ADMIN", "MEMBER" or "VIEWER" by the service's account; not checked.
        QString role = QStringLiteral("MEMBER");
        bool isPrimary = false;
        std::optional<Timestamp> joinedAt = {};
        QString status = QStringLiteral("ACTIVE");
        Timestamp createdAt = {};
        Timestamp updatedAt = {};
    };

    explicit TeamMember(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // An absent "createdAt" or "updatedAt" reads as the local time of reading.
    [[nodiscard]] static TeamMember fromJson(const nlohmann::ordered_json& json);
    // All seventeen keys in declaration order, absent values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& email() const { return m_f.email; }
    [[nodiscard]] const std::optional<QString>& phone() const { return m_f.phone; }
    [[nodiscard]] const std::optional<QString>& avatar() const { return m_f.avatar; }
    [[nodiscard]] const std::optional<QString>& introduction() const { return m_f.introduction; }
    [[nodiscard]] const nlohmann::ordered_json* smLinks() const { return m_f.smLinks.get(); }
    [[nodiscard]] const nlohmann::ordered_json* languages() const { return m_f.languages.get(); }
    [[nodiscard]] const QString& onboardingStatus() const { return m_f.onboardingStatus; }
    [[nodiscard]] const std::optional<QString>& twitterId() const { return m_f.twitterId; }
    [[nodiscard]] const QString& role() const { return m_f.role; }
    [[nodiscard]] bool isPrimary() const { return m_f.isPrimary; }
    [[nodiscard]] const std::optional<Timestamp>& joinedAt() const { return m_f.joinedAt; }
    [[nodiscard]] const QString& status() const { return m_f.status; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }

private:
    Fields m_f;
};
