#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QWidget>

class PrimaryButton;

namespace OnboardingSubsteps {

// The goal proposal of a walker beat. Stands in for the full card: shows the proposed goal's
// title and offers "Skip for now", which commits {"goalSpec": ..., "accepted": false} and
// "treeId" when the config names one.
class GoalProposalCard final : public QWidget {
    Q_OBJECT
public:
    GoalProposalCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                     QWidget* parent = nullptr);

    [[nodiscard]] static nlohmann::ordered_json skipOutputs(const nlohmann::ordered_json& config);
    [[nodiscard]] PrimaryButton* skipButton() const { return m_skip; }

private:
    SubstepCommit m_onCommit;
    PrimaryButton* m_skip = nullptr;
};

} // namespace OnboardingSubsteps
