#pragma once

#include "models/strategy_draft_payload_v1.h"
#include "widgets/chat/strategy_draft_parts.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

// A first-version strategy draft as the plan the assistant would put in motion: what it will
// track, how often it will check, what it will do and why, then "Tweak something" and "Lock it
// in". Read-only apart from the rows of "What I will do", which open to their whole text. The
// two answers are handed to the owner through the callbacks; while busy both are disabled.
class StrategyDraftRatificationCardV3 final : public StrategyDraftAnswers {
    Q_OBJECT
public:
    StrategyDraftRatificationCardV3(StrategyDraftPayloadV1 draft, bool busy,
                                    std::function<void()> onFinalize,
                                    std::function<void()> onRefine, QWidget* parent = nullptr);

    // The indices of the open rows of "What I will do".
    [[nodiscard]] const QSet<int>& expandedRows() const { return m_expanded; }
    // Opens or closes row `index` when it can be opened; otherwise does nothing.
    void toggleRow(int index);
    // The row of "What I will do" with this index, or null.
    [[nodiscard]] QWidget* bulletRow(int index) const;

private:
    void build();
    void refreshBusy() override;
    void refreshRow(int index);

    StrategyDraftPayloadV1 m_draft;
    std::function<void()> m_onFinalize;
    QSet<int> m_expanded;
    QList<QPointer<QWidget>> m_rows;
};
