#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The account record of the signed-in user. The text of toJson() is what the session stores;
// reading it back gives the same record.
class User final {
public:
    struct Fields {
        QString id = {};
        QString email = {};
        std::optional<QString> name = {};
        std::optional<QString> phone = {};
        // Address of the avatar image.
        std::optional<QString> avatar = {};
        std::optional<QString> role = {};
        std::optional<QString> status = {};
        std::optional<bool> emailVerified = {};
        std::optional<bool> phoneVerified = {};
        // As the service sends it.
        std::optional<QString> onboardingStatus = {};
        std::optional<Timestamp> createdAt = {};
        std::optional<Timestamp> updatedAt = {};
    };

    explicit User(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "id" and "email" are required.
    [[nodiscard]] static User fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& email() const { return m_f.email; }
    [[nodiscard]] const std::optional<QString>& name() const { return m_f.name; }
    [[nodiscard]] const std::optional<QString>& phone() const { return m_f.phone; }
    [[nodiscard]] const std::optional<QString>& avatar() const { return m_f.avatar; }
    [[nodiscard]] const std::optional<QString>& role() const { return m_f.role; }
    [[nodiscard]] const std::optional<QString>& status() const { return m_f.status; }
    [[nodiscard]] std::optional<bool> emailVerified() const { return m_f.emailVerified; }
    [[nodiscard]] std::optional<bool> phoneVerified() const { return m_f.phoneVerified; }
    [[nodiscard]] const std::optional<QString>& onboardingStatus() const
    {
        return m_f.onboardingStatus;
    }
    [[nodiscard]] const std::optional<Timestamp>& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const std::optional<Timestamp>& updatedAt() const { return m_f.updatedAt; }

private:
    Fields m_f;
};
