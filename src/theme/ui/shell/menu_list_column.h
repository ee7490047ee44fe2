#pragma once

#include "theme/ui/shell/shell_stand_in_box.h"

// The middle column that lists a menu's sections (the command centre's, the settings'). The
// menu catalogue and its rows are still to come: until then an empty column, named after its
// menu, keeps the frame's layout (the shell gives it its 280 pixels).
class MenuListColumn final : public ShellStandInBox {
    Q_OBJECT
public:
    // `menuId`: "commandCenter" or "settings".
    explicit MenuListColumn(const QString& menuId, QWidget* parent = nullptr);

    [[nodiscard]] QString menuId() const { return m_menuId; }

private:
    QString m_menuId;
};
