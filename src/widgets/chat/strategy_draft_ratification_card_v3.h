#pragma once

#include "models/strategy_draft_payload_v1.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class PrimaryButton;
class TextActionButton;

// A first-version strategy draft as the plan the assistant would put in motion: what it will
// track, how often it will check, what it will do and why, then "Tweak something" and "Lock it
// in". Read-only apart from the rows of "What I will do", which open to their whole text. The
// two answers are handed to the owner through the callbacks; while busy both are disabled.
class StrategyDraftRatificationCardV3 final : public QWidget {
    Q_OBJECT
public:
    StrategyDraftRatificationCardV3(StrategyDraftPayloadV1 draft, bool busy,
                                    std::function<void()> onFinalize,
                                    std::function<void()> onRefine, QWidget* parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }

    // The indices of the open rows of "What I will do".
    [[nodiscard]] const QSet<int>& expandedRows() const { return m_expanded; }
    // Opens or closes row `index` when it can be opened; otherwise does nothing.
    void toggleRow(int index);
    // The row of "What I will do" with this index, or null.
    [[nodiscard]] QWidget* bulletRow(int index) const;

    [[nodiscard]] PrimaryButton* lockInButton() const { return m_lockIn; }
    [[nodiscard]] TextActionButton* tweakButton() const { return m_tweak; }

private:
    void build();
    void refreshButtons();
    void refreshRow(int index);

    StrategyDraftPayloadV1 m_draft;
    bool m_busy;
    std::function<void()> m_onFinalize;
    std::function<void()> m_onRefine;
    QSet<int> m_expanded;
    QList<QPointer<QWidget>> m_rows;
    PrimaryButton* m_lockIn = nullptr;
    TextActionButton* m_tweak = nullptr;
};
