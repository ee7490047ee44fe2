#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What the member editor offers of a team member's permissions: 55 keys in nine groups, the 24
// manage-to-view pairs (granting a manage key grants its view), and the presets of the roles
// "ADMIN" (all 55), "MEMBER" (32) and "VIEWER" (23). A flags map holds every key of the
// catalogue; a key outside it is never read or written.
namespace TeamPermissionCatalogue {

using Flags = QMap<QString, bool>;

struct Row {
    QString key;
    QString label;
};

struct Group {
    QString title;
    QList<Row> rows;
};

// The 55 keys in the order the editor fills them from a member's record.
[[nodiscard]] const QStringList& editableKeys();
// The nine groups in the order they are shown, each with its rows in order.
[[nodiscard]] const QList<Group>& groups();
// The manage key whose grant turns `viewKey` on; none for a key that is no view of a pair.
[[nodiscard]] std::optional<QString> managerOf(const QString& viewKey);
// The preset of an exact role value ("ADMIN", "MEMBER", "VIEWER"); none for another.
[[nodiscard]] std::optional<Flags> preset(const QString& role);

// Every catalogue key on exactly when `permissions` (a member record's "permissions") holds true
// for it: false, null, a text or an absent key are off. Absent or null `permissions` leaves all
// off; another type than an object throws JsonReadError.
[[nodiscard]] Flags fromRecord(const nlohmann::ordered_json* permissions);
// `flags` with `key` set to `on`; on also turns the key's view on when it is a manage key, off
// also turns off every manage key whose view it is. A manage key turned off leaves its view.
[[nodiscard]] Flags toggled(Flags flags, const QString& key, bool on);
// The view is implied: its manage key is on in `flags`.
[[nodiscard]] bool isImplied(const Flags& flags, const QString& key);
// The catalogue keys on in `flags`; an implied view stored off does not count.
[[nodiscard]] int grantedCount(const Flags& flags);
// "<count> of 55 granted".
[[nodiscard]] QString grantedText(const Flags& flags);

// "Admin", "Member", "Viewer"; the value itself for another role.
[[nodiscard]] QString roleLabel(const QString& role);
// The line under the role's label; empty for another role.
[[nodiscard]] QString roleDescription(const QString& role);
// The initials of a name: the first characters of its first two words, upper-cased; "?" for a
// name without a word.
[[nodiscard]] QString initialsFor(const QString& name);

} // namespace TeamPermissionCatalogue
