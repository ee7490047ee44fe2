#pragma once

#include "theme/ui/shell/shell_stand_in_box.h"

// The scope area's middle column. Its menu is still to come: until then an empty column keeps the frame's layout (the shell gives it its 280 pixels).
class ScopeMenuColumn final : public ShellStandInBox {
    Q_OBJECT
public:
    explicit ScopeMenuColumn(QWidget* parent = nullptr);
};
