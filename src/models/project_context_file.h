#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One shared context file of a project. Read-only.
class ProjectContextFile final {
public:
    explicit ProjectContextFile(QString name)
        : m_name(std::move(name))
    {
    }

    // "url", "mimeType" and "sizeBytes" are checked for their types but not kept.
    [[nodiscard]] static ProjectContextFile fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& name() const { return m_name; }

private:
    QString m_name;
};
