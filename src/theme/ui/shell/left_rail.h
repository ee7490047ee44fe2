#pragma once

#include "theme/ui/shell/shell_stand_in_box.h"

// The shell's left rail, 72 logical pixels wide. The rail's icons and tooltips are still to come: until then an empty rail keeps the frame's layout.
class LeftRail final : public ShellStandInBox {
    Q_OBJECT
public:
    static constexpr int kWidth = 72;

    explicit LeftRail(QWidget* parent = nullptr);
};
