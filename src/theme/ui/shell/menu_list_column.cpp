#include "theme/ui/shell/menu_list_column.h"

#include "state/location_router.h"
#include "state/menu_counts_bus.h"
#include "state/team_context_view_model.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/menu_item_tile.h"
#include "theme/ui/styled_text_label.h"

#include <QBoxLayout>

MenuListColumn::MenuListColumn(QString menuId, SectionsSource sections, LocationRouter* router,
                               TeamContextViewModel* team, QWidget* parent)
    : SideColumnFrame(parent)
    , m_menuId(std::move(menuId))
    , m_sections(std::move(sections))
    , m_router(router)
    , m_team(team)
{
    setObjectName(QStringLiteral("MenuListColumn"));
    setAccessibleName(tr("Menu"));

    MenuCountsBus& bus = MenuCountsBus::instance();
    connect(&bus, &MenuCountsBus::changed, this, &MenuListColumn::rebuild);
    if (router) {
        connect(router, &LocationRouter::locationChanged, this, &MenuListColumn::rebuild);
    }
    if (team) {
        connect(team, &TeamContextViewModel::changed, this, &MenuListColumn::rebuild);
    }
    rebuild();
    bus.ensureLoaded();
}

MenuListColumn::~MenuListColumn() = default;

MenuContext MenuListColumn::context() const
{
    MenuContext context;
    context.navigation.teamContext = m_team.data();
    context.navigation.windowWidth = window() ? window()->width() : 0.0;
    context.navigation.owner = this;
    context.widget = const_cast<MenuListColumn*>(this);
    return context;
}

QList<MenuItemTile*> MenuListColumn::tiles() const
{
    QWidget* list = content();
    return list ? list->findChildren<MenuItemTile*>() : QList<MenuItemTile*>{};
}

MenuItemTile* MenuListColumn::tile(const QString& label) const
{
    for (MenuItemTile* tile : tiles()) {
        if (tile->label() == label) {
            return tile;
        }
    }
    return nullptr;
}

void MenuListColumn::rebuild()
{
    const QString location = m_router ? m_router->location() : QString();
    const qsizetype mark = location.indexOf(QLatin1Char('?'));
    const QString path = mark < 0 ? location : location.left(mark);
    const QMap<QString, QString> query =
        mark < 0 ? QMap<QString, QString>{} : menuQueryParameters(location.mid(mark + 1));

    m_shown =
        filterMenuSectionsByPermission(context(), m_sections ? m_sections() : QList<MenuSection>{});

    auto* list = new PaddedBox(Qt::Vertical, QMarginsF(0, 8, 0, 16));
    list->setObjectName(QStringLiteral("MenuList"));
    for (const MenuSection& section : m_shown) {
        list->box()->addWidget(sectionBlock(section, path, query));
    }
    list->box()->addStretch(1);

    setContent(list);
}

QWidget* MenuListColumn::sectionBlock(const MenuSection& section, const QString& path,
                                      const QMap<QString, QString>& query)
{
    auto* block = new PaddedBox(Qt::Vertical, QMarginsF());
    block->setObjectName(QStringLiteral("MenuSectionBlock"));
    block->setAccessibleName(section.title);

    auto* heading = new PaddedBox(Qt::Vertical, QMarginsF(20, 16, 20, 12));
    auto* title = new StyledTextLabel(section.title, TextStyles::overline,
                                      [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    title->setObjectName(QStringLiteral("MenuSectionTitle"));
    title->setWordWrap(false);
    heading->box()->addWidget(title);
    block->box()->addWidget(heading);

    const MenuCounts& counts = MenuCountsBus::instance().counts();
    for (const MenuItem& item : section.items) {
        auto* margin = new PaddedBox(Qt::Vertical, QMarginsF(12, 2, 12, 2));
        const bool selected = isMenuItemSelected(item, section, path, query);
        QWidget* trailing = item.trailing ? item.trailing() : nullptr;
        margin->box()->addWidget(new MenuItemTile(item.label, item.iconPath, selected, trailing,
                                                  menuItemCount(item, counts),
                                                  [this, item] { activate(item); }));
        block->box()->addWidget(margin);
    }
    block->box()->addWidget(new ScaledGap(12));
    return block;
}

void MenuListColumn::activate(const MenuItem& item)
{
    if (item.onTap) {
        item.onTap(context());
        return;
    }
    if (m_router) {
        m_router->goTo(item.route);
    }
}
