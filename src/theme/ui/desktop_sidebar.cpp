#include "theme/ui/desktop_sidebar.h"

#include <cmath>

AppSidebar::AppSidebar(bool showHeader, double width, QWidget* parent)
    : ShellStandInBox(QStringLiteral("AppSidebar"), Surface::sidebar, Qt::RightEdge, parent)
{
    Q_UNUSED(showHeader)
    setFixedWidth(int(std::lround(width)));
}
