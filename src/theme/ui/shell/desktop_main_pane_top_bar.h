#pragma once

#include "theme/ui/shell/shell_stand_in_box.h"

// The desktop shell's one top bar across the window, 52 logical pixels high. Its content (the
// page's chrome, window menus, workspace pill, shell toggles) is still to come: until then an
// empty bar keeps the frame's layout and, as the window has no platform title bar, moves the
// window when dragged and maximises or restores it on a double click.
class DesktopMainPaneTopBar final : public ShellStandInBox {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    explicit DesktopMainPaneTopBar(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
