#include "theme/ui/shell/left_rail.h"

LeftRail::LeftRail(QWidget* parent)
    : ShellStandInBox(QStringLiteral("LeftRail"), Surface::sidebar, Qt::RightEdge, parent)
{
    setFixedWidth(kWidth);
}
