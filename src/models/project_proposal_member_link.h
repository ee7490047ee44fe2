#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A member that a proposed project links from the start. Immutable.
class ProjectProposalMemberLink final {
public:
    struct Fields {
        // What kind of member is linked.
        QString memberKind = {};
        QString memberId = {};
        QString memberName = {};
        // The member's role in the project.
        std::optional<QString> role = {};
    };

    explicit ProjectProposalMemberLink(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "memberKind", "memberId" or "memberName"; a non-text field is a type error.
    [[nodiscard]] static std::optional<ProjectProposalMemberLink>
    fromJson(const nlohmann::ordered_json& json);
    // "memberKind", "memberId", "memberName", then "role" when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& memberKind() const { return m_f.memberKind; }
    [[nodiscard]] const QString& memberId() const { return m_f.memberId; }
    [[nodiscard]] const QString& memberName() const { return m_f.memberName; }
    [[nodiscard]] const std::optional<QString>& role() const { return m_f.role; }

private:
    Fields m_f;
};
