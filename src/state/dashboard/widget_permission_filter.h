#pragma once

#include "models/home_widget.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Which home cards a team member may see: a card whose id begins with a domain word that needs
// a workspace permission ("tasks_…" needs "task_view") shows only when the active membership
// has it. Cards of other domains always show.
class WidgetPermissionFilter final {
public:
    // Answers whether the active membership (or the own workspace) grants a permission key.
    using PermissionCheck = std::function<bool(const QString& key)>;

    WidgetPermissionFilter() = delete;

    // The permission the first "_"-separated word of `cardId` (lower case) needs, or none.
    [[nodiscard]] static std::optional<QString> requiredPermission(const QString& cardId);

    // Without a check (no home context above the page) every card passes; an owner's check
    // grants everything.
    [[nodiscard]] static QList<HomeWidget> apply(QList<HomeWidget> cards,
                                                 const PermissionCheck& hasPermission);
};
