#pragma once

#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include <functional>

class ElegantToneChip;

// A tappable tone chip for picking one of a few values on a proposal card: solid while
// selected, soft otherwise. Tapping it (click, or Space / Enter while focused) runs the action
// also when it is already selected; the action may delete the chip.
class ProposalChoiceChip final : public ElegantPressable {
    Q_OBJECT
public:
    ProposalChoiceChip(const QString& label, bool selected, std::function<void()> onTap,
                       ElegantTone tone = ElegantTone::neutral, QWidget* parent = nullptr);

    [[nodiscard]] QString label() const;
    [[nodiscard]] bool isSelected() const;
    [[nodiscard]] ElegantToneChip* chip() const { return m_chip; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElegantToneChip* m_chip = nullptr;
};
