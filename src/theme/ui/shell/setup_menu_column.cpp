#include "theme/ui/shell/setup_menu_column.h"

#include "models/menu_counts.h"
#include "state/menu_counts_bus.h"
#include "theme/provider_icons.h"
#include "theme/ui/shell/menu_count_chip.h"
#include "theme/ui/shell/menu_list_column.h"
#include "theme/ui/shell/shell_menu_data.h"

#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {
// Label and wire name, in the order the entries are listed.
constexpr std::array kProviders{
    std::pair{"Twitter", "twitter"},
    std::pair{"YouTube", "youtube"},
    std::pair{"Facebook", "facebook"},
    std::pair{"Instagram", "instagram"},
    std::pair{"LinkedIn", "linkedin"},
    std::pair{"Reddit", "reddit"},
    std::pair{"News", "news"},
    std::pair{"Meta Ads", "meta_ads"},
    std::pair{"Email", "email"},
    std::pair{"RTSP camera", "rtsp_camera"},
    std::pair{"Connected source", "connection"},
    std::pair{"CSV upload", "manual_csv"},
    std::pair{"Webhook", "webhook_generic"},
};
} // namespace

SetupMenuColumn::SetupMenuColumn(LocationRouter* router, TeamContextViewModel* team,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SetupMenuColumn"));
    auto sections = [] {
        const MenuCountsBus& bus = MenuCountsBus::instance();
        return setupMenuSections(bus.isLoaded() ? trackedSourceItems(bus.counts())
                                                : QList<MenuItem>{});
    };
    m_list = new MenuListColumn(QStringLiteral("setup"), sections, router, team);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

QList<MenuItem> SetupMenuColumn::trackedSourceItems(const MenuCounts& counts)
{
    QList<MenuItem> items;
    for (const auto& [label, wire] : kProviders) {
        const QString name = QString::fromLatin1(wire);
        const qint64 count = counts.inputStreamsByProvider().value(name, 0);
        if (count <= 0) {
            continue;
        }
        MenuItem item{QString::fromUtf8(label), QStringLiteral("/input-streams?provider=") + name,
                      providerIconAsset(name, menuIconAsset("automated.svg")).value_or(QString())};
        item.trailing = [count] { return new MenuCountChip(count); };
        items.append(std::move(item));
    }
    return items;
}
