#include "theme/ui/shell/setup_menu_column.h"

SetupMenuColumn::SetupMenuColumn(QWidget* parent)
    : ShellStandInBox(QStringLiteral("SetupMenuColumn"), Surface::sidebar, Qt::RightEdge, parent)
{
}
