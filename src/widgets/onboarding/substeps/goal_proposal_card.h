#pragma once

#include "models/goal_proposal.h"
#include "models/goal_spec.h"
#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QString>
#include <QWidget>

class ElegantTextField;
class PrimaryButton;
class TextActionButton;

namespace OnboardingSubsteps {

// A goal the assistant proposes during the walker: the user adjusts its name, target and
// horizon, then saves or skips it. Answers with {"goalSpec": the edited goal, "accepted",
// "treeId" when the proposal has one}; each press answers again (the walker keeps the first).
// The proposal is read once, when the card is built.
class GoalProposalCard final : public QWidget {
    Q_OBJECT
public:
    GoalProposalCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                     QWidget* parent = nullptr);

    // The outputs of a press: the edited spec with the name and targets read from the fields
    // (an empty or unreadable target keeps the spec's own value).
    [[nodiscard]] static nlohmann::ordered_json
    outputsFor(const GoalProposal& proposal, const GoalSpec& edited, const QString& name,
               const QString& targetValue, const QString& targetDescription, bool accepted);
    // The target field's input filter: digits with at most one decimal point; an edit that
    // brings anything else keeps the text as it was.
    [[nodiscard]] static QString keepDecimalNumber(const QString& before, const QString& after);
    // A target value as the field shows it: 168 as "168.0", absent as empty.
    [[nodiscard]] static QString targetValueText(const std::optional<double>& value);

    [[nodiscard]] const GoalSpec& editedSpec() const { return m_edited; }
    [[nodiscard]] ElegantTextField* nameField() const { return m_name; }
    [[nodiscard]] ElegantTextField* targetValueField() const { return m_targetValue; }
    [[nodiscard]] ElegantTextField* targetDescriptionField() const { return m_targetDescription; }
    [[nodiscard]] PrimaryButton* saveButton() const { return m_save; }
    [[nodiscard]] TextActionButton* skipButton() const { return m_skip; }

    void setTargetKind(GoalTargetKind kind);
    void setHorizonKind(GoalHorizonKind kind);
    void commit(bool accepted);

private:
    void rebuildChoices();

    GoalProposal m_proposal;
    GoalSpec m_edited;
    SubstepCommit m_onCommit;
    ElegantTextField* m_name = nullptr;
    ElegantTextField* m_targetValue = nullptr;
    ElegantTextField* m_targetDescription = nullptr;
    QWidget* m_targetKinds = nullptr;
    QWidget* m_horizonKinds = nullptr;
    PrimaryButton* m_save = nullptr;
    TextActionButton* m_skip = nullptr;
};

} // namespace OnboardingSubsteps
