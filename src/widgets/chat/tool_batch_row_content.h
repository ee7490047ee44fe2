#pragma once

#include "models/thinking_step.h"
#include "widgets/chat/timeline_row_content.h"

#include <QHash>
#include <QList>

// Several tool steps of one round as one row: the batch label ("Working on 3 tasks · 1/3" while
// any step runs, else "Ran 3 tasks · 4.2s"), a spinner while running, and a chevron. Only the
// header toggles; the detail holds one step row per step, each opening on its own.
class ToolBatchRowContent final : public TimelineRowContent {
    Q_OBJECT
public:
    ToolBatchRowContent(QList<ThinkingStep> steps, bool settled, QWidget* parent = nullptr);

    [[nodiscard]] bool isRunning() const { return m_running; }
    // The open state of the step rows by their keys ("child_" and the tool call id, else the
    // message), to carry over to a new build of the same batch.
    [[nodiscard]] const QHash<QString, bool>& childStates() const { return m_childStates; }
    void setChildStates(QHash<QString, bool> states) { m_childStates = std::move(states); }

    [[nodiscard]] static QString childKey(const ThinkingStep& step);

private:
    [[nodiscard]] QWidget* buildChildren();

    QList<ThinkingStep> m_steps;
    bool m_settled;
    bool m_running;
    QHash<QString, bool> m_childStates;
};
