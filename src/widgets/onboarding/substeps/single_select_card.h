#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QWidget>

class QuestionCard;

// One pick among the config's "options" (each text both value and label), the question, the
// rationale when not empty, and "default" picked at first when it is one of the options.
// Commits {"picked": option}; nothing without a pick.
class SingleSelectCard final : public QWidget {
    Q_OBJECT
public:
    SingleSelectCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                     QWidget* parent = nullptr);

    [[nodiscard]] QuestionCard* questionCard() const { return m_card; }

private:
    SubstepCommit m_onCommit;
    QuestionCard* m_card = nullptr;
};
