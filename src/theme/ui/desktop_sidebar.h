#pragma once

#include "theme/ui/shell/shell_stand_in_box.h"

// The conversations sidebar of the conversation area. Its list is still to come: until then an
// empty column of the given width keeps the frame's layout.
class AppSidebar final : public ShellStandInBox {
    Q_OBJECT
public:
    AppSidebar(bool showHeader, double width, QWidget* parent = nullptr);
};
