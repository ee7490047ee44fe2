#pragma once

#include "theme/ui/environment/environment_rail_item.h"
#include "theme/ui/environment/environment_selection_surface.h"

class EnvironmentToneMark;
class StyledTextLabel;

// One object in the rail of an environment's regular layout: the selection bar (3 × 30, the
// tone colour while selected), the title (16, weight 600 selected and 500 otherwise) over the
// subtitle (12, secondary text colour), each one line cut with an ellipsis, and last the badge
// (13, weight 500, tone colour) or, without one, the 7-pixel status dot. The bar blends with
// the box over 120 ms; hover shows the subtle overlay.
class EnvironmentRailRow final : public EnvironmentSelectionSurface {
    Q_OBJECT
public:
    static constexpr double kBarWidth = 3;
    static constexpr double kBarHeight = 30;
    static constexpr double kDotSize = 7;

    explicit EnvironmentRailRow(const EnvironmentRailItem& item, QWidget* parent = nullptr);

    // Null without a badge.
    [[nodiscard]] StyledTextLabel* badgeLabel() const;
    // Null with a badge.
    [[nodiscard]] EnvironmentToneMark* dot() const;
    [[nodiscard]] EnvironmentToneMark* selectionBar() const { return m_bar; }

protected:
    void selectionChanged() override;
    void itemChanged() override;

private:
    EnvironmentToneMark* m_bar = nullptr;
    StyledTextLabel* m_badge = nullptr;
    EnvironmentToneMark* m_dot = nullptr;
};
