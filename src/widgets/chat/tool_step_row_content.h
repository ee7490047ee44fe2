#pragma once

#include "models/thinking_step.h"
#include "widgets/chat/timeline_row_content.h"

// A tool step row of the timeline: the step's message with its status mark and, when the step
// has a digest, a chevron; only such a step opens, onto its digest block. A click anywhere on
// the row toggles it.
class ToolStepRowContent final : public TimelineRowContent {
    Q_OBJECT
public:
    ToolStepRowContent(ThinkingStep step, bool settled, QWidget* parent = nullptr);

    [[nodiscard]] const ThinkingStep& step() const { return m_step; }

private:
    ThinkingStep m_step;
    bool m_settled;
};
