#include "theme/ui/shell/menu_section_model.h"

#include "models/menu_counts.h"
#include "state/permission_utils.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

bool isVisible(const MenuContext& context, const MenuItem& item)
{
    if (item.permissionKey &&
        !PermissionUtils::hasPermission(context.navigation, *item.permissionKey)) {
        return false;
    }
    if (item.visibleWhen) {
        const std::optional<bool> visible = item.visibleWhen(context);
        if (visible.has_value() && !*visible) {
            return false;
        }
    }
    return true;
}

QString baseOf(const QString& route)
{
    const qsizetype mark = route.indexOf(QLatin1Char('?'));
    return mark < 0 ? route : route.left(mark);
}

std::optional<QString> queryOf(const QString& route)
{
    const qsizetype mark = route.indexOf(QLatin1Char('?'));
    if (mark < 0) {
        return std::nullopt;
    }
    return route.mid(mark + 1);
}

bool isAtOrBelow(const QString& path, const QString& base)
{
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

bool queryMatches(const QString& routeQuery, const QMap<QString, QString>& current)
{
    const QMap<QString, QString> wanted = menuQueryParameters(routeQuery);
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const auto found = current.constFind(it.key());
        if (found == current.cend() || *found != it.value()) {
            return false;
        }
    }
    return true;
}

} // namespace

QList<MenuSection> filterMenuSectionsByPermission(const MenuContext& context,
                                                  const QList<MenuSection>& sections)
{
    QList<MenuSection> result;
    for (const MenuSection& section : sections) {
        MenuSection kept{section.title, {}};
        for (const MenuItem& item : section.items) {
            if (isVisible(context, item)) {
                kept.items.append(item);
            }
        }
        if (!kept.items.isEmpty()) {
            result.append(std::move(kept));
        }
    }
    return result;
}

std::optional<qint64> menuItemCount(const MenuItem& item, const MenuCounts& counts)
{
    if (item.trailing || !item.countKey) {
        return std::nullopt;
    }
    const qint64 count = counts.byKey(*item.countKey);
    return count > 0 ? std::optional<qint64>(count) : std::nullopt;
}

QMap<QString, QString> menuQueryParameters(const QString& query)
{
    QMap<QString, QString> parameters;
    // QUrlQuery leaves '+' alone; a query string of a URL means a space by it.
    QString text = query;
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    const QUrlQuery parsed(text);
    for (const auto& [key, value] : parsed.queryItems(QUrl::FullyDecoded)) {
        if (!parameters.contains(key)) {
            parameters.insert(key, value);
        }
    }
    return parameters;
}

bool isMenuItemSelected(const MenuItem& item, const MenuSection& section, const QString& path,
                        const QMap<QString, QString>& query)
{
    const QString base = baseOf(item.route);
    if (!isAtOrBelow(path, base)) {
        return false;
    }
    if (const std::optional<QString> own = queryOf(item.route)) {
        return queryMatches(*own, query);
    }
    for (const MenuItem& other : section.items) {
        const std::optional<QString> otherQuery = queryOf(other.route);
        if (otherQuery && baseOf(other.route) == base && queryMatches(*otherQuery, query)) {
            return false;
        }
    }
    return true;
}
