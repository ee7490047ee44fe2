#pragma once

#include "models/sufficiency_assessment.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// An input stream that the service would provision for a proposed decision. Immutable; read
// only.
class AutoProvisionedInputStreamManifest final {
public:
    struct Fields {
        // The decision proposal it serves.
        QString derivedFromDecisionProposalId = {};
        QString provider = {};
        QString observationKind = {};
        qint64 cadenceMinutes = 0;
        SufficiencyAssessment sufficiency = {};
    };

    explicit AutoProvisionedInputStreamManifest(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The decision proposal id comes from "derivedFromDecisionProposalId", or when that is
    // absent from "derivedFromMandateProposalId". None without it, "provider", "observationKind"
    // or "cadenceMinutes" (a number, its fraction dropped). Wrong types are type errors, a
    // "sufficiency" that is not an object included.
    [[nodiscard]] static std::optional<AutoProvisionedInputStreamManifest>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& derivedFromDecisionProposalId() const
    {
        return m_f.derivedFromDecisionProposalId;
    }
    [[nodiscard]] const QString& provider() const { return m_f.provider; }
    [[nodiscard]] const QString& observationKind() const { return m_f.observationKind; }
    [[nodiscard]] qint64 cadenceMinutes() const { return m_f.cadenceMinutes; }
    [[nodiscard]] const SufficiencyAssessment& sufficiency() const { return m_f.sufficiency; }

private:
    Fields m_f;
};
