#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QWidget>

class PrimaryButton;

// Stands in for the inline cards this client does not have yet (account connection, file
// upload, key paste, strategy proposal): the beat's question or title, a line saying the step
// comes later, and "Skip for now", which commits the answer type's skip shape.
class SubstepStandInCard final : public QWidget {
    Q_OBJECT
public:
    SubstepStandInCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                       QWidget* parent = nullptr);

    // {"skipped": true}, or the strategy proposal's {"acceptedStrategyIds": [], "skipped": true}.
    [[nodiscard]] static nlohmann::ordered_json skipOutputs(SubstepAnswerType type);
    [[nodiscard]] PrimaryButton* skipButton() const { return m_skip; }

private:
    SubstepCommit m_onCommit;
    PrimaryButton* m_skip = nullptr;
};
