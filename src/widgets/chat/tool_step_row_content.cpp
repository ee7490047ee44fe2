#include "widgets/chat/tool_step_row_content.h"

#include "models/reasoning_labels.h"
#include "widgets/reasoning_digest_block.h"
#include "widgets/reasoning_status_glyph.h"

ToolStepRowContent::ToolStepRowContent(ThinkingStep step, bool settled, QWidget* parent)
    : TimelineRowContent(parent)
    , m_step(std::move(step))
    , m_settled(settled)
{
    setHeader(m_step.message(), {new ReasoningStatusGlyph(m_step.status(), m_settled)});
    if (ReasoningLabels::hasDigest(m_step)) {
        setDetail([this] { return new ReasoningDigestBlock(m_settled, m_step); }, true, 11, 0.5);
    }
}
