#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A routine that exists on the service. Immutable; read only.
class CommittedRoutineRef final {
public:
    CommittedRoutineRef(QString id, QString name, QString cadenceLabel)
        : m_id(std::move(id))
        , m_name(std::move(name))
        , m_cadenceLabel(std::move(cadenceLabel))
    {
    }

    // None without "id" or "name"; a non-text field is a type error.
    [[nodiscard]] static std::optional<CommittedRoutineRef>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& name() const { return m_name; }
    // When it runs, in words; "" when absent.
    [[nodiscard]] const QString& cadenceLabel() const { return m_cadenceLabel; }

private:
    QString m_id;
    QString m_name;
    QString m_cadenceLabel;
};
