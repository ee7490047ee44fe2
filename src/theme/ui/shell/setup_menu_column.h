#pragma once

#include "theme/ui/shell/menu_section_model.h"

#include <QWidget>

class LocationRouter;
class MenuCounts;
class MenuListColumn;
class TeamContextViewModel;

// The setup area's middle column: a MenuListColumn over the setup menu whose "WHAT I AM
// TRACKING" section ends with one entry per kind of tracked source the user has. Those entries
// are absent until MenuCountsBus has loaded (or failed to load) its counts.
class SetupMenuColumn final : public QWidget {
    Q_OBJECT
public:
    SetupMenuColumn(LocationRouter* router, TeamContextViewModel* team, QWidget* parent = nullptr);

    [[nodiscard]] MenuListColumn* list() const { return m_list; }

    // In provider order, one entry per provider whose count in `counts` is above 0: its label,
    // the route "/input-streams?provider=<wire name>", the provider's icon and a count badge as
    // trailing control.
    [[nodiscard]] static QList<MenuItem> trackedSourceItems(const MenuCounts& counts);

private:
    MenuListColumn* m_list = nullptr;
};
