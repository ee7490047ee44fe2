#pragma once

#include "models/project_member_counts.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

enum class ProjectStatus { active, done, abandoned, unknown };

// The wire form of ProjectStatus.
struct ProjectStatusX final {
    // Lower-cased, not trimmed: "DONE" gives done, " done", absent or any other text unknown.
    [[nodiscard]] static ProjectStatus fromWire(const std::optional<QString>& text);
};

// "ProjectStatus.active" and so on, for diagnostics.
[[nodiscard]] QString projectStatusName(ProjectStatus status);

// A project grouping linked items of the user's work. Read-only: never written back.
class Project final {
public:
    struct Fields {
        QString id = {};
        QString name = QStringLiteral("Untitled project");
        ProjectStatus status = ProjectStatus::unknown;
        std::optional<QString> brief = {};
        // As sent; not parsed.
        std::optional<QString> targetDate = {};
        std::optional<ProjectMemberCounts> memberCounts = {};
        bool hasManuscript = false;
        std::optional<QString> manuscriptFileUploadId = {};
    };

    explicit Project(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // A blank name reads as "Untitled project"; "memberCounts" is read only when it is an object.
    [[nodiscard]] static Project fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] ProjectStatus status() const { return m_f.status; }
    [[nodiscard]] const std::optional<QString>& brief() const { return m_f.brief; }
    [[nodiscard]] const std::optional<QString>& targetDate() const { return m_f.targetDate; }
    [[nodiscard]] const std::optional<ProjectMemberCounts>& memberCounts() const
    {
        return m_f.memberCounts;
    }
    [[nodiscard]] bool hasManuscript() const { return m_f.hasManuscript; }
    [[nodiscard]] const std::optional<QString>& manuscriptFileUploadId() const
    {
        return m_f.manuscriptFileUploadId;
    }

private:
    Fields m_f;
};
