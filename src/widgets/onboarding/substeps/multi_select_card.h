#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QWidget>

class QuestionCard;

// Several picks among the config's "options"; Continue from "minSelections" picks (1 when
// absent); "maxSelections" only adds the note that more were picked than suggested. Commits
// {"picked": [options in the order they were picked]}; nothing with no pick.
class MultiSelectCard final : public QWidget {
    Q_OBJECT
public:
    MultiSelectCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                    QWidget* parent = nullptr);

    [[nodiscard]] QuestionCard* questionCard() const { return m_card; }

private:
    SubstepCommit m_onCommit;
    QuestionCard* m_card = nullptr;
};
