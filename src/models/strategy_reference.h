#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// A goal, subject or playbook named by a strategy, as the service expands it.
class StrategyReference final {
public:
    explicit StrategyReference(QString id = {}, QString name = {});

    // Never fails: values of any type are read as their text form.
    [[nodiscard]] static StrategyReference fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& name() const { return m_name; }

private:
    QString m_id;
    QString m_name;
};
