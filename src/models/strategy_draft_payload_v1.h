#pragma once

#include "models/auto_provisioned_input_stream_manifest.h"
#include "models/manifest_summary.h"
#include "models/proposed_decision_manifest.h"
#include "models/proposed_playbook_attachment_manifest.h"
#include "models/proposed_subject_manifest.h"
#include "models/spawned_routine_manifest.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The payload of a "strategy-draft-v1" interrupt: a whole strategy for a goal, proposed at the
// end of a planning conversation. Immutable; read only.
class StrategyDraftPayloadV1 final {
public:
    struct Fields {
        // The strategy in prose.
        QString narrative = {};
        // The planning conversation; the draft is committed under it.
        QString conversationId = {};
        std::optional<QString> goalId = {};
        std::optional<QString> goalSummary = {};
        QList<ProposedSubjectManifest> subjects = {};
        QList<ProposedDecisionManifest> decisions = {};
        QList<AutoProvisionedInputStreamManifest> inputStreams = {};
        QList<ProposedPlaybookAttachmentManifest> playbookAttachments = {};
        QList<SpawnedRoutineManifest> routines = {};
        ManifestSummary summary = {};
    };

    explicit StrategyDraftPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "narrative" or "conversationId". Each manifest list keeps the object elements
    // that read as a manifest (a value that is not a list gives an empty list); the decisions
    // come from "mandates" when "decisions" is absent or null. Wrong types of text, number and
    // object fields, inside the manifests too, are type errors.
    [[nodiscard]] static std::optional<StrategyDraftPayloadV1>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& narrative() const { return m_f.narrative; }
    [[nodiscard]] const QString& conversationId() const { return m_f.conversationId; }
    [[nodiscard]] const std::optional<QString>& goalId() const { return m_f.goalId; }
    [[nodiscard]] const std::optional<QString>& goalSummary() const { return m_f.goalSummary; }
    [[nodiscard]] const QList<ProposedSubjectManifest>& subjects() const { return m_f.subjects; }
    [[nodiscard]] const QList<ProposedDecisionManifest>& decisions() const { return m_f.decisions; }
    [[nodiscard]] const QList<AutoProvisionedInputStreamManifest>& inputStreams() const
    {
        return m_f.inputStreams;
    }
    [[nodiscard]] const QList<ProposedPlaybookAttachmentManifest>& playbookAttachments() const
    {
        return m_f.playbookAttachments;
    }
    [[nodiscard]] const QList<SpawnedRoutineManifest>& routines() const { return m_f.routines; }
    [[nodiscard]] const ManifestSummary& summary() const { return m_f.summary; }

private:
    Fields m_f;
};
