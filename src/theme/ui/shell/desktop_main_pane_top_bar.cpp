#include "theme/ui/shell/desktop_main_pane_top_bar.h"

#include <QMouseEvent>
#include <QWindow>

DesktopMainPaneTopBar::DesktopMainPaneTopBar(QWidget* parent)
    : ShellStandInBox(QStringLiteral("DesktopMainPaneTopBar"), Surface::background,
                      Qt::BottomEdge, parent)
{
    setFixedHeight(kHeight);
}

void DesktopMainPaneTopBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        ShellStandInBox::mousePressEvent(event);
        return;
    }
    if (QWindow* handle = window()->windowHandle()) {
        handle->startSystemMove();
    }
    event->accept();
}

void DesktopMainPaneTopBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        ShellStandInBox::mouseDoubleClickEvent(event);
        return;
    }
    QWidget* top = window();
    if (top->isMaximized()) {
        top->showNormal();
    } else {
        top->showMaximized();
    }
    event->accept();
}
