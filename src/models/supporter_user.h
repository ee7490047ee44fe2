#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The user record of a supporter, as the leader's supporter list carries it.
class SupporterUser final {
public:
    struct Fields {
        QString id = {};
        QString name = {};
        QString email = {};
        std::optional<QString> phone = {};
        std::optional<QString> twitterId = {};
    };

    explicit SupporterUser(Fields fields)
        : m_f(std::move(fields))
    {
    }

    [[nodiscard]] static SupporterUser fromJson(const nlohmann::ordered_json& json);
    // All five keys in declaration order, null when absent.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& email() const { return m_f.email; }
    [[nodiscard]] const std::optional<QString>& phone() const { return m_f.phone; }
    [[nodiscard]] const std::optional<QString>& twitterId() const { return m_f.twitterId; }

private:
    Fields m_f;
};
