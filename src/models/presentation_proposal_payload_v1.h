#pragma once

#include "models/presentation_proposal_spec_v1.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One proposal of a "presentation-proposal-v1" interrupt. Immutable; read only.
class PresentationProposalPayloadV1 final {
public:
    struct Fields {
        PresentationProposalSpecV1 spec;
        // Identifier of the proposal.
        QString proposalIndexId = {};
        std::optional<QString> disposition = {};
        std::optional<QString> summary = {};
        // The existing deck that the proposal would replace.
        std::optional<QString> updateArtifactId = {};
        std::optional<QString> reasoning = {};
    };

    explicit PresentationProposalPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None when "spec" is not an object or reads as no spec, or without "proposalIndexId".
    // Wrong types of the text fields, inside the spec too, are type errors.
    [[nodiscard]] static std::optional<PresentationProposalPayloadV1>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const PresentationProposalSpecV1& spec() const { return m_f.spec; }
    [[nodiscard]] const QString& proposalIndexId() const { return m_f.proposalIndexId; }
    [[nodiscard]] const std::optional<QString>& disposition() const { return m_f.disposition; }
    [[nodiscard]] const std::optional<QString>& summary() const { return m_f.summary; }
    [[nodiscard]] const std::optional<QString>& updateArtifactId() const
    {
        return m_f.updateArtifactId;
    }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }

private:
    Fields m_f;
};
