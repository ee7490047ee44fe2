#pragma once

#include "state/ai_status_row_state.h"

#include <QString>
#include <QWidget>

class CircularLoader;
class StyledTextLabel;

// The row that stands in for the composer's input bar while the assistant drafts a
// direct-message reply: a card with, while drafting, a small progress ring, the status text
// taking the free width and, at the end in the tertiary colour, "recipient · channel".
class AiStatusRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRingSize = 14;
    static constexpr double kRingGap = 12;

    AiStatusRow(AiStatusRowState state, const QString& recipientLabel, const QString& channelLabel,
                QWidget* parent = nullptr);

    [[nodiscard]] AiStatusRowState state() const { return m_state; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString targetText() const;
    // Null unless drafting.
    [[nodiscard]] CircularLoader* ring() const { return m_ring; }

private:
    AiStatusRowState m_state;
    CircularLoader* m_ring = nullptr;
    StyledTextLabel* m_status = nullptr;
    StyledTextLabel* m_target = nullptr;
};
