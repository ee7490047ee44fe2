#pragma once

#include "models/manifest_cadence.h"
#include "models/proposed_action_manifest.h"
#include "models/sufficiency_assessment.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A decision (a standing rule: when something is observed, do these actions) that a strategy
// draft would create. Immutable; read only.
class ProposedDecisionManifest final {
public:
    struct Fields {
        QString proposalId = {};
        QString name = {};
        // The decision template it follows.
        QString templateKey = {};
        // The proposed subjects it watches; empty when "subjectProposalIds" is not a list.
        QStringList subjectProposalIds = {};
        QList<ProposedActionManifest> actions = {};
        // Existing entities it is bound to; never an empty list.
        std::optional<QStringList> boundTo = {};
        std::optional<QString> priority = {};
        ManifestCadence cadence = {};
        SufficiencyAssessment sufficiency = {};
        std::optional<QString> reasoning = {};
    };

    explicit ProposedDecisionManifest(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "proposalId", "name" or "templateKey". Type errors: a non-text text field, a
    // "cadence" or "sufficiency" that is not an object, and wrong types inside them or inside an
    // action. Actions without prose are left out.
    [[nodiscard]] static std::optional<ProposedDecisionManifest>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& proposalId() const { return m_f.proposalId; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& templateKey() const { return m_f.templateKey; }
    [[nodiscard]] const QStringList& subjectProposalIds() const { return m_f.subjectProposalIds; }
    [[nodiscard]] const QList<ProposedActionManifest>& actions() const { return m_f.actions; }
    [[nodiscard]] const std::optional<QStringList>& boundTo() const { return m_f.boundTo; }
    [[nodiscard]] const std::optional<QString>& priority() const { return m_f.priority; }
    [[nodiscard]] const ManifestCadence& cadence() const { return m_f.cadence; }
    [[nodiscard]] const SufficiencyAssessment& sufficiency() const { return m_f.sufficiency; }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }

private:
    Fields m_f;
};
