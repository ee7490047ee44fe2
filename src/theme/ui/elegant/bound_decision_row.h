#pragma once

#include "models/bound_decision_summary.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <functional>

class ElegantToneChip;
class StyledTextLabel;

// One standing decision bound to a connection: its summary over a neutral chip with its scope,
// and a chevron, on a tappable card that opens it.
class BoundDecisionRow final : public ElegantCard {
    Q_OBJECT
public:
    BoundDecisionRow(const BoundDecisionSummary& decision, std::function<void()> onTap,
                     QWidget* parent = nullptr);

    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] ElegantToneChip* scopeChip() const { return m_scope; }

private:
    StyledTextLabel* m_summary = nullptr;
    ElegantToneChip* m_scope = nullptr;
};
