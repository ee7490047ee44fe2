#pragma once

#include "models/screen_snapshot.h"
#include "widgets/chat/context_accordion_card.h"

// The card at the head of a conversation begun from a page: "Started from <page> at <time>",
// and when opened one section per module that was on screen (or the line that none was).
class ScreenSnapshotAccordion final : public ContextAccordionCard {
    Q_OBJECT
public:
    static constexpr int kPreviewLines = 3;

    explicit ScreenSnapshotAccordion(ScreenSnapshot snapshot, QWidget* parent = nullptr);

    [[nodiscard]] const ScreenSnapshot& snapshot() const { return m_snapshot; }

private:
    ScreenSnapshot m_snapshot;
};
