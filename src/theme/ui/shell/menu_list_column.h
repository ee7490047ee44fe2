#pragma once

#include "theme/ui/shell/menu_section_model.h"
#include "theme/ui/shell/side_column_frame.h"

#include <QPointer>

#include <functional>

class LocationRouter;
class MenuItemTile;
class TeamContextViewModel;

// The 280-pixel middle column that lists a menu: the sections `sections` gives, filtered by the
// workspace's permissions, the entry of the current location selected and the live counts of
// MenuCountsBus beside the entries. Asks the bus to load when it starts; rebuilds on every
// notification of the bus, on every change of the location and of the workspace. A tap runs the
// entry's action, or else replaces the location with the entry's route.
class MenuListColumn final : public SideColumnFrame {
    Q_OBJECT
public:
    // Called at every build, so the menu may differ from one build to the next.
    using SectionsSource = std::function<QList<MenuSection>()>;

    // `menuId` names the menu ("commandCenter", "settings", "setup"). `router` and `team` may be
    // null: no location (nothing selected, taps go nowhere) and every permission granted.
    MenuListColumn(QString menuId, SectionsSource sections, LocationRouter* router,
                   TeamContextViewModel* team, QWidget* parent = nullptr);
    ~MenuListColumn() override;

    [[nodiscard]] QString menuId() const { return m_menuId; }
    // The sections shown now, in order.
    [[nodiscard]] const QList<MenuSection>& shownSections() const { return m_shown; }
    // The entries shown now, in order.
    [[nodiscard]] QList<MenuItemTile*> tiles() const;
    // The shown entry labelled `label`, or null.
    [[nodiscard]] MenuItemTile* tile(const QString& label) const;
    [[nodiscard]] MenuContext context() const;

private:
    void rebuild();
    void activate(const MenuItem& item);
    [[nodiscard]] QWidget* sectionBlock(const MenuSection& section, const QString& path,
                                        const QMap<QString, QString>& query);

    QString m_menuId;
    SectionsSource m_sections;
    QPointer<LocationRouter> m_router;
    QPointer<TeamContextViewModel> m_team;
    QList<MenuSection> m_shown;
};
