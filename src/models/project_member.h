#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One item linked to a project. Read-only.
class ProjectMember final {
public:
    struct Fields {
        // The kind of the linked item, as sent.
        QString memberKind = {};
        QString memberName = QStringLiteral("Unnamed");
        std::optional<QString> role = {};
    };

    explicit ProjectMember(Fields fields)
        : m_f(std::move(fields))
    {
    }

    [[nodiscard]] static ProjectMember fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& memberKind() const { return m_f.memberKind; }
    [[nodiscard]] const QString& memberName() const { return m_f.memberName; }
    [[nodiscard]] const std::optional<QString>& role() const { return m_f.role; }

private:
    Fields m_f;
};
