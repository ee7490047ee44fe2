#include "widgets/shell/scope_menu_column.h"

ScopeMenuColumn::ScopeMenuColumn(QWidget* parent)
    : ShellStandInBox(QStringLiteral("ScopeMenuColumn"), Surface::sidebar, Qt::RightEdge, parent)
{
}
