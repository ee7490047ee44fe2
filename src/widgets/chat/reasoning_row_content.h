#pragma once

#include "widgets/chat/timeline_row_content.h"

#include <QString>

// A reasoning row of the timeline: the first line of the reasoning as its header; opened, the
// whole text (plain while the reply streams, rendered markdown once it has settled). A click
// anywhere on the row toggles it.
class ReasoningRowContent final : public TimelineRowContent {
    Q_OBJECT
public:
    ReasoningRowContent(const QString& text, bool live, QWidget* parent = nullptr);

    [[nodiscard]] bool isLive() const { return m_live; }

private:
    QString m_text;
    bool m_live;
};
