#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A subject, decision, playbook or strategy that exists on the service. Immutable; read only.
class CommittedEntityRef final {
public:
    CommittedEntityRef(QString id, QString name)
        : m_id(std::move(id))
        , m_name(std::move(name))
    {
    }

    // None without "id" or "name"; a non-text one is a type error.
    [[nodiscard]] static std::optional<CommittedEntityRef>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& name() const { return m_name; }

private:
    QString m_id;
    QString m_name;
};
