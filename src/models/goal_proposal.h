#pragma once

#include "models/goal_proposal_ambiguity.h"
#include "models/goal_spec.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The planning agent's wrapper of one GoalSpec: its open questions and what must exist before
// the goal can be committed. Read from snake_case keys; never written. Immutable.
class GoalProposal final {
public:
    // A subject, by kind and name, to create before the goal.
    struct SubjectToCreate {
        QString kind = {};
        QString name = {};
    };

    // An intent for which a source must be found, optionally tied to an existing input stream.
    struct SourceAdapterToDiscover {
        QString intent = {};
        std::optional<QString> streamId = {};
    };

    struct Fields {
        GoalSpec proposal = {};
        QList<GoalProposalAmbiguity> ambiguities = {};
        QList<SubjectToCreate> subjectsToCreate = {};
        QList<SourceAdapterToDiscover> sourceAdaptersToDiscover = {};
        std::optional<QString> reasoning = {};
        std::optional<QString> treeId = {};
    };

    explicit GoalProposal(Fields fields)
        : m_f(std::move(fields))
    {
    }
    // A GoalSpec that arrived without the wrapper: no questions, no prerequisites, no reasoning.
    explicit GoalProposal(GoalSpec spec)
        : m_f({.proposal = std::move(spec)})
    {
    }

    // A "proposal" that is not an object gives the empty GoalSpec; one that is an object is read as
    // a GoalSpec and its failures fail this reading. "ambiguities" and the two prerequisite
    // lists skip elements that are not objects but fail when they are not lists;
    // "prerequisites" must be an object or absent.
    [[nodiscard]] static GoalProposal fromJson(const nlohmann::ordered_json& json);

    // Whether subjects must be created or sources discovered first.
    [[nodiscard]] bool hasPrerequisites() const;

    [[nodiscard]] const GoalSpec& proposal() const { return m_f.proposal; }
    [[nodiscard]] const QList<GoalProposalAmbiguity>& ambiguities() const
    {
        return m_f.ambiguities;
    }
    [[nodiscard]] const QList<SubjectToCreate>& subjectsToCreate() const
    {
        return m_f.subjectsToCreate;
    }
    [[nodiscard]] const QList<SourceAdapterToDiscover>& sourceAdaptersToDiscover() const
    {
        return m_f.sourceAdaptersToDiscover;
    }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }
    [[nodiscard]] const std::optional<QString>& treeId() const { return m_f.treeId; }

private:
    Fields m_f;
};
