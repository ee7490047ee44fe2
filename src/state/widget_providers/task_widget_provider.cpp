#include "state/widget_providers/task_widget_provider.h"

#include "utils/json_read.h"

#include <QStringList>

#include <nlohmann/json.hpp>

namespace {

// The first three tasks of the list, one line each: the priority marker, then the title.
QString taskCardLines(const nlohmann::ordered_json* tasks)
{
    if (!tasks) {
        return {};
    }
    QStringList lines;
    for (const auto& task : *tasks) {
        if (lines.size() == 3) {
            break;
        }
        if (!task.is_object()) {
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("tasks"),
                                QStringLiteral("a task entry is not an object"));
        }
        const auto priority = JsonRead::lenientText(task, "priority");
        QString marker;
        if (priority == QLatin1String("HIGH")) {
            marker = QStringLiteral("🔴 ");
        } else if (priority == QLatin1String("MEDIUM")) {
            marker = QStringLiteral("🟡 ");
        }
        lines.append(
            marker +
            JsonRead::lenientText(task, "title").value_or(QStringLiteral("Untitled task")));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TaskWidgetProvider::TaskWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("tasks"), 12, QStringLiteral("TaskProvider"))
{
}

HomeWidget TaskWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 overdue = ModuleRead::integer(data, "overdueCount");
    const qint64 upcoming = ModuleRead::integer(data, "upcomingCount");
    const qint64 blocked = ModuleRead::integer(data, "blockedCount");
    const qint64 stale = ModuleRead::integer(data, "staleCount");
    const auto* overdueTasks = ModuleRead::list(data, "overdueTasks");
    const auto* blockedTasks = ModuleRead::list(data, "blockedTasks");
    const auto* staleTasks = ModuleRead::list(data, "staleTasks");

    HomeWidget::Fields fields = baseFields(QStringLiteral("tasks_overdue"), data);
    fields.type = WidgetType::alert;
    fields.icon = WidgetGlyphs::check;
    fields.iconAsset = QStringLiteral("assets/icons/tasks.svg");
    fields.actionLabel = QStringLiteral("View Tasks");
    fields.actionRoute = QStringLiteral("/tasks");
    if (overdue > 0) {
        fields.title = QStringLiteral("Overdue Tasks");
        fields.subtitle = overdue == 1 ? QStringLiteral("1 task need attention")
                                       : QStringLiteral("%1 tasks need attention").arg(overdue);
        fields.description = taskCardLines(overdueTasks);
        fields.priority = WidgetPriority::high;
        fields.color = WidgetColors::red;
    } else if (blocked > 0) {
        fields.title = QStringLiteral("Blocked Tasks");
        fields.subtitle = QStringLiteral("%1 waiting on something").arg(blocked);
        fields.description = taskCardLines(blockedTasks);
        fields.priority = WidgetPriority::high;
        fields.color = WidgetColors::red;
    } else if (stale > 0) {
        fields.title = QStringLiteral("Tasks Drifting");
        fields.subtitle = QStringLiteral("%1 in progress with no update in days").arg(stale);
        fields.description = taskCardLines(staleTasks);
        fields.priority = WidgetPriority::medium;
        fields.color = WidgetColors::blue;
    } else if (upcoming > 0) {
        fields.title = QStringLiteral("Tasks");
        fields.subtitle = QStringLiteral("%1 upcoming").arg(upcoming);
        fields.description = QString();
        fields.priority = WidgetPriority::medium;
        fields.color = WidgetColors::blue;
    } else {
        fields.title = QStringLiteral("Tasks");
        fields.subtitle = QStringLiteral("Nothing on your plate right now");
        fields.description = QString();
        fields.priority = WidgetPriority::low;
        fields.color = WidgetColors::blue;
    }
    return HomeWidget(std::move(fields));
}
