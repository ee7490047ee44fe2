#include "theme/ui/shell/menu_list_column.h"

MenuListColumn::MenuListColumn(const QString& menuId, QWidget* parent)
    : ShellStandInBox(QStringLiteral("MenuListColumn"), Surface::sidebar, Qt::RightEdge, parent)
    , m_menuId(menuId)
{
}
