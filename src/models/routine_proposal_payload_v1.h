#pragma once

#include "models/proposal_ambiguity.h"
#include "models/routine_proposal_spec_v1.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

using RoutineProposalAmbiguity = ProposalAmbiguity;

// One proposal of a "routine-proposal-v1" interrupt (the payload may hold a list of them, read
// one by one). Immutable; read only.
class RoutineProposalPayloadV1 final {
public:
    static constexpr char kCreate[] = "create";
    static constexpr char kAdjustExisting[] = "adjust-existing";

    struct Fields {
        RoutineProposalSpecV1 spec;
        // Identifier of the proposal.
        QString proposalIndexId = {};
        QList<RoutineProposalAmbiguity> ambiguities = {};
        // kCreate or kAdjustExisting.
        QString disposition = QLatin1String(kCreate);
        // Why the agent proposes it.
        std::optional<QString> reasoning = {};
        // The routine to adjust.
        std::optional<QString> existingRoutineId = {};
        std::optional<QString> existingRoutineName = {};
        // What the adjustment changes.
        std::optional<QString> adjustmentNote = {};
    };

    explicit RoutineProposalPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None when "spec" is not an object or reads as no spec, or without "proposalIndexId".
    // Ambiguities without a field or a question are left out. The disposition is
    // "adjust-existing" only for exactly that text, else "create". Wrong types of the text
    // fields, inside the spec too, are type errors.
    [[nodiscard]] static std::optional<RoutineProposalPayloadV1>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const RoutineProposalSpecV1& spec() const { return m_f.spec; }
    [[nodiscard]] const QString& proposalIndexId() const { return m_f.proposalIndexId; }
    [[nodiscard]] const QList<RoutineProposalAmbiguity>& ambiguities() const
    {
        return m_f.ambiguities;
    }
    [[nodiscard]] const QString& disposition() const { return m_f.disposition; }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }
    [[nodiscard]] const std::optional<QString>& existingRoutineId() const
    {
        return m_f.existingRoutineId;
    }
    [[nodiscard]] const std::optional<QString>& existingRoutineName() const
    {
        return m_f.existingRoutineName;
    }
    [[nodiscard]] const std::optional<QString>& adjustmentNote() const
    {
        return m_f.adjustmentNote;
    }

private:
    Fields m_f;
};
