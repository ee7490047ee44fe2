#pragma once

#include "models/strategy.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

// A strategy the assistant proposed and nobody has started yet: its name, how it would reach
// the goal, what it covers and when it would check in, with "Accept and run this" and "Skip for
// now" for a user who may manage strategies, a view-only line for anyone else.
class StrategyProposalCard final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        Strategy strategy;
        // Completes when the accept has settled; may fail.
        std::function<QCoro::Task<void>()> accept;
        std::function<void()> skip;
        bool mayManage = false;
    };

    explicit StrategyProposalCard(Inputs inputs, QWidget* parent = nullptr);

    // Runs the accept once: a second press while one runs does nothing. A failure of the accept
    // is passed on after the card is ready again.
    QCoro::Task<void> accept();
    [[nodiscard]] bool isAccepting() const { return m_accepting; }
    [[nodiscard]] PrimaryButton* acceptButton() const { return m_accept; }

private:
    void showAccepting();

    Inputs m_in;
    // The card's own: set while its accept runs (the page may be busy for other reasons).
    bool m_accepting = false;
    QPointer<PrimaryButton> m_accept;
    QPointer<TextActionButton> m_skip;
};
