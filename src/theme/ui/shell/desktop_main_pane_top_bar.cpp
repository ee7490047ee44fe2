#include "theme/ui/shell/desktop_main_pane_top_bar.h"

#include "theme/ui/shell/window_drag.h"

DesktopMainPaneTopBar::DesktopMainPaneTopBar(QWidget* parent)
    : ShellStandInBox(QStringLiteral("DesktopMainPaneTopBar"), Surface::background,
                      Qt::BottomEdge, parent)
{
    setFixedHeight(kHeight);
}

void DesktopMainPaneTopBar::mousePressEvent(QMouseEvent* event)
{
    if (!WindowDrag::press(this, event)) {
        ShellStandInBox::mousePressEvent(event);
    }
}

void DesktopMainPaneTopBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!WindowDrag::doubleClick(this, event)) {
        ShellStandInBox::mouseDoubleClickEvent(event);
    }
}
