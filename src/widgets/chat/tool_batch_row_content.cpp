#include "widgets/chat/tool_batch_row_content.h"

#include "models/reasoning_labels.h"
#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "widgets/chat/tool_step_row_content.h"
#include "widgets/timeline_row_shell.h"

#include <QVBoxLayout>

#include <algorithm>

ToolBatchRowContent::ToolBatchRowContent(QList<ThinkingStep> steps, bool settled, QWidget* parent)
    : TimelineRowContent(parent)
    , m_steps(std::move(steps))
    , m_settled(settled)
    , m_running(!settled &&
                std::any_of(m_steps.begin(), m_steps.end(), ReasoningLabels::isInFlight))
{
    QList<QWidget*> marks;
    if (m_running) {
        auto* spinner = new IndeterminateSpinner(10, 1.2);
        spinner->setColorSource([](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::warmTextMutedClr(w), 0.5);
        });
        marks.append(spinner);
    }
    setHeader(m_running ? ReasoningLabels::liveBatchLabel(m_steps)
                        : ReasoningLabels::settledBatchLabel(m_steps),
              marks);
    setDetail([this] { return buildChildren(); }, false, 12, 0.6);
}

QString ToolBatchRowContent::childKey(const ThinkingStep& step)
{
    return QStringLiteral("child_") + step.toolCallId().value_or(step.message());
}

QWidget* ToolBatchRowContent::buildChildren()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const ThinkingStep& step = m_steps.at(i);
        const QString key = childKey(step);
        auto* content = new ToolStepRowContent(step, m_settled);
        content->setExpanded(m_childStates.value(key, false), false);
        connect(content, &TimelineRowContent::expandedChanged, this,
                [this, key](bool open) { m_childStates.insert(key, open); });
        auto* row = new TimelineRowShell(step.icon().value_or(QStringLiteral("settings")),
                                         i + 1 < m_steps.size(), false, content);
        row->setObjectName(key);
        column->addWidget(row);
    }
    return box;
}
