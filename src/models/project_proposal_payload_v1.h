#pragma once

#include "models/proposal_ambiguity.h"
#include "models/project_proposal_spec.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

using ProjectProposalAmbiguity = ProposalAmbiguity;

// One proposal of a "project-proposal-v1" interrupt (the payload may hold a list of them, read
// one by one). Immutable; read only.
class ProjectProposalPayloadV1 final {
public:
    struct Fields {
        ProjectProposalSpec spec;
        // Identifier of the proposal.
        QString proposalIndexId = {};
        QList<ProjectProposalAmbiguity> ambiguities = {};
        std::optional<QString> disposition = {};
        // Why the agent proposes it.
        std::optional<QString> reasoning = {};
    };

    explicit ProjectProposalPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None when "spec" is not an object or reads as no spec, or without "proposalIndexId".
    // Ambiguities without a field or a question are left out. Wrong types of the text fields,
    // inside the spec too, are type errors.
    [[nodiscard]] static std::optional<ProjectProposalPayloadV1>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const ProjectProposalSpec& spec() const { return m_f.spec; }
    [[nodiscard]] const QString& proposalIndexId() const { return m_f.proposalIndexId; }
    [[nodiscard]] const QList<ProjectProposalAmbiguity>& ambiguities() const
    {
        return m_f.ambiguities;
    }
    [[nodiscard]] const std::optional<QString>& disposition() const { return m_f.disposition; }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }

private:
    Fields m_f;
};
