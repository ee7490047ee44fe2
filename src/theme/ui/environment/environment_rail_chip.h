#pragma once

#include "theme/control_styles.h"
#include "theme/ui/environment/environment_rail_item.h"
#include "theme/ui/environment/environment_selection_surface.h"

class EnvironmentToneMark;

// One object in the chip strip of an environment's compact layout, laid out from
// ChipStyles::environmentRail: the 7-pixel status dot, then
// the title (14, weight 600 selected and 500 otherwise) over the subtitle (12, secondary text
// colour, one line cut with an ellipsis). No badge and no hover state; the selected box blends in
// over 120 ms.
class EnvironmentRailChip final : public EnvironmentSelectionSurface {
    Q_OBJECT
public:
    static constexpr double kDotSize = 7;
    static constexpr double kMaxWidth = 240;

    explicit EnvironmentRailChip(const EnvironmentRailItem& item, QWidget* parent = nullptr);

    // The chip's record: its padding and corners (the selection surface fills it with the record's
    // card surface).
    [[nodiscard]] static const ChipStyle& style() { return ChipStyles::environmentRail; }

    [[nodiscard]] EnvironmentToneMark* dot() const { return m_dot; }

protected:
    void itemChanged() override;
    void changeEvent(QEvent* event) override;

private:
    EnvironmentToneMark* m_dot = nullptr;
};
