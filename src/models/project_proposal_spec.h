#pragma once

#include "models/project_proposal_member_link.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What a project proposal would create: a named piece of work with a brief, a target date and
// linked members. Immutable.
class ProjectProposalSpec final {
public:
    struct Fields {
        QString name = {};
        std::optional<QString> brief = {};
        // The target date as the service wrote it; never parsed.
        std::optional<QString> targetDate = {};
        QList<ProjectProposalMemberLink> initialMemberLinks = {};
    };

    explicit ProjectProposalSpec(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "name". Member links without a kind, id or name are left out. A non-text
    // field, inside a link too, is a type error.
    [[nodiscard]] static std::optional<ProjectProposalSpec>
    fromJson(const nlohmann::ordered_json& json);
    // "name", "brief" and "targetDate" (each when present), "initialMemberLinks".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // The name the user gave in the card; not given keeps it.
    [[nodiscard]] ProjectProposalSpec copyWith(std::optional<QString> name) const;

    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const std::optional<QString>& brief() const { return m_f.brief; }
    [[nodiscard]] const std::optional<QString>& targetDate() const { return m_f.targetDate; }
    [[nodiscard]] const QList<ProjectProposalMemberLink>& initialMemberLinks() const
    {
        return m_f.initialMemberLinks;
    }

private:
    Fields m_f;
};
