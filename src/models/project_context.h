#pragma once

#include "models/project_context_file.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The shared context of a project: its files and summary. Read-only.
class ProjectContext final {
public:
    struct Fields {
        QList<ProjectContextFile> files = {};
        std::optional<QString> summary = {};
    };

    explicit ProjectContext(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "files" elements that are not objects are skipped; a "files" that is not a list reads as
    // no files.
    [[nodiscard]] static ProjectContext fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QList<ProjectContextFile>& files() const { return m_f.files; }
    [[nodiscard]] const std::optional<QString>& summary() const { return m_f.summary; }

private:
    Fields m_f;
};
