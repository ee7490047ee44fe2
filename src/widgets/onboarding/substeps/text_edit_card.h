#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QWidget>

class ProseQuestion;

// An answer in the user's own words: "question", "rationale", "placeholder", "minLines",
// "maxLines" and "draft" from the config. Named "text-edit-" + the sub-step id. Commits
// {"text": trimmed text}; nothing while the trimmed text is empty.
class TextEditCard final : public QWidget {
    Q_OBJECT
public:
    TextEditCard(SubstepDescriptor descriptor, SubstepCommit onCommit, QWidget* parent = nullptr);

    [[nodiscard]] ProseQuestion* question() const { return m_card; }

private:
    SubstepCommit m_onCommit;
    ProseQuestion* m_card = nullptr;
};
