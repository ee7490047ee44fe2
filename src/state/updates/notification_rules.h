#pragma once

#include "models/json_object.h"
#include "models/notification_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The type groups of the notifications inbox and the filter over them.
namespace NotificationRules {

struct Group {
    QString key;
    QString label;
    // The notification types of the group, upper case.
    QStringList types;
};
// "content", "mentions", "messages", "system", in this order. "PENDING_APPROVAL" is in none.
[[nodiscard]] const QList<Group>& groups();

// The selection after choosing `key`: removed when present, else appended; unknown keys change
// nothing.
[[nodiscard]] QStringList toggledGroup(const QStringList& selected, const QString& key);
// The union of the selected groups' types, group by group in selection order, without repeats.
[[nodiscard]] QStringList selectedTypes(const QStringList& selected);
// "All types", the group's label, or "<n> types".
[[nodiscard]] QString filterLabel(const QStringList& selected);
// The data's "notificationType", else its "type", as text; none without either.
[[nodiscard]] std::optional<QString> typeOf(const NotificationModel& notification);
// All of them without a selection; else those whose type, upper-cased, is selected.
[[nodiscard]] QList<NotificationModel> filtered(const QList<NotificationModel>& notifications,
                                                const QStringList& selected);
// The same notification with its read mark set to `read`.
[[nodiscard]] NotificationModel withRead(const NotificationModel& notification, bool read);

} // namespace NotificationRules
