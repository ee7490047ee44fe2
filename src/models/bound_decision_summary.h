#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// A standing decision bound to an input stream. Read-only.
class BoundDecisionSummary final {
public:
    struct Fields {
        QString id = {};
        QString summary = {};
        QString scope = {};
    };

    explicit BoundDecisionSummary(Fields fields)
        : m_f(std::move(fields))
    {
    }

    [[nodiscard]] static BoundDecisionSummary fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const QString& scope() const { return m_f.scope; }

private:
    Fields m_f;
};
