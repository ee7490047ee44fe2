#include "state/dashboard/widget_permission_filter.h"

#include <QHash>

std::optional<QString> WidgetPermissionFilter::requiredPermission(const QString& cardId)
{
    static const QHash<QString, QString> kNeeds{
        {QStringLiteral("tasks"), QStringLiteral("task_view")},
        {QStringLiteral("task"), QStringLiteral("task_view")},
        {QStringLiteral("calendar"), QStringLiteral("calendar_view")},
        {QStringLiteral("events"), QStringLiteral("calendar_view")},
        {QStringLiteral("content"), QStringLiteral("content_management")},
        {QStringLiteral("notes"), QStringLiteral("notes_management")},
        {QStringLiteral("note"), QStringLiteral("notes_management")},
        {QStringLiteral("analytics"), QStringLiteral("analytics_access")},
        {QStringLiteral("stats"), QStringLiteral("analytics_access")},
        {QStringLiteral("team"), QStringLiteral("team_view")},
        {QStringLiteral("associates"), QStringLiteral("team_view")},
        {QStringLiteral("social"), QStringLiteral("social_media_view")},
        {QStringLiteral("broadcast"), QStringLiteral("social_media_view")},
        {QStringLiteral("files"), QStringLiteral("files_management")},
        {QStringLiteral("documents"), QStringLiteral("files_management")},
    };
    const QString word = cardId.section(QLatin1Char('_'), 0, 0).toLower();
    const auto found = kNeeds.constFind(word);
    if (found == kNeeds.cend()) {
        return std::nullopt;
    }
    return *found;
}

QList<HomeWidget> WidgetPermissionFilter::apply(QList<HomeWidget> cards,
                                                const PermissionCheck& hasPermission)
{
    if (!hasPermission) {
        return cards;
    }
    cards.removeIf([&hasPermission](const HomeWidget& card) {
        const auto needed = requiredPermission(card.id());
        return needed && !hasPermission(*needed);
    });
    return cards;
}
