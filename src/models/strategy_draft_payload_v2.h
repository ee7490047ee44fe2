#pragma once

#include "models/committed_entity_ref.h"
#include "models/committed_routine_ref.h"
#include "models/committed_stream_ref.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The payload of a "strategy-draft-v2" interrupt: a strategy whose pieces the agent already
// committed while it planned, for the user to review, name and narrate. Immutable; read only.
class StrategyDraftPayloadV2 final {
public:
    struct Fields {
        QString proposedName = {};
        QString proposedNarrative = {};
        QList<CommittedEntityRef> subjects = {};
        QList<CommittedEntityRef> decisions = {};
        QList<CommittedRoutineRef> routines = {};
        QList<CommittedEntityRef> playbooks = {};
        QList<CommittedStreamRef> streams = {};
        // An existing strategy that the work would join.
        std::optional<CommittedEntityRef> attachToStrategy = {};
        // The strategy to attach to is paused; read even when it lacks its id or name.
        bool paused = false;
    };

    explicit StrategyDraftPayloadV2(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "proposedName" or "proposedNarrative". Reference lists keep the object
    // elements that read as a reference (a value that is not a list gives an empty list); wrong
    // types inside a reference are type errors. "paused" is the literal true inside the
    // "attachToStrategy" object.
    [[nodiscard]] static std::optional<StrategyDraftPayloadV2>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& proposedName() const { return m_f.proposedName; }
    [[nodiscard]] const QString& proposedNarrative() const { return m_f.proposedNarrative; }
    [[nodiscard]] const QList<CommittedEntityRef>& subjects() const { return m_f.subjects; }
    [[nodiscard]] const QList<CommittedEntityRef>& decisions() const { return m_f.decisions; }
    [[nodiscard]] const QList<CommittedRoutineRef>& routines() const { return m_f.routines; }
    [[nodiscard]] const QList<CommittedEntityRef>& playbooks() const { return m_f.playbooks; }
    [[nodiscard]] const QList<CommittedStreamRef>& streams() const { return m_f.streams; }
    [[nodiscard]] const std::optional<CommittedEntityRef>& attachToStrategy() const
    {
        return m_f.attachToStrategy;
    }
    [[nodiscard]] bool paused() const { return m_f.paused; }

private:
    Fields m_f;
};
