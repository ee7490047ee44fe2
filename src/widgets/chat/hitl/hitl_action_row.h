#pragma once

#include <QWidget>

#include <functional>

class HitlPillButton;

// The answer buttons of an approval card: the approve label as a primary pill (loading while
// busy) and the reject label as a secondary pill, of equal width and 10 apart; both disabled
// while busy. An empty action disables its pill.
class HitlActionRow final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        bool busy = false;
        std::function<void()> onApprove;
        std::function<void()> onReject;
        QString approveLabel;
        QString rejectLabel;
    };

    explicit HitlActionRow(Inputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] HitlPillButton* approveButton() const { return m_approve; }
    [[nodiscard]] HitlPillButton* rejectButton() const { return m_reject; }

private:
    HitlPillButton* m_approve = nullptr;
    HitlPillButton* m_reject = nullptr;
};
