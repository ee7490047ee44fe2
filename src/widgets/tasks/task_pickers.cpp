#include "widgets/tasks/task_pickers.h"

#include "state/office/tasks_controller.h"
#include "state/permission_utils.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/toasts.h"
#include "utils/task_visuals.h"
#include "utils/timestamp.h"
#include "widgets/tasks/task_picker_sheets.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <qcorosignal.h>

#include <memory>

namespace {

// A year back and five years ahead of now, in seconds.
constexpr qint64 kTaskDueFirstOffsetSecs = 31'536'000;
constexpr qint64 kTaskDueLastOffsetSecs = 157'680'000;
// The part of the window's height the dependency sheet fills.
constexpr double kDependencySheetHeightFraction = 0.75;

bool taskPickerStillShown(const QPointer<QWidget>& screen)
{
    return screen && screen->isVisible();
}

ElegantRawSheetOptions taskPickerSheetOptions(const QWidget* context)
{
    ElegantRawSheetOptions options;
    options.backgroundColor = AppTheme::bgCard(context);
    options.shape = CornerRadii{20, 20, 0, 0};
    options.showDragHandle = true;
    return options;
}

// The entry of the topmost menu of the overlay around `anchor`, or null.
QObject* taskPickerMenuEntry(const QWidget* anchor)
{
    OverlayHost* host = OverlayHost::of(anchor);
    if (!host) {
        return nullptr;
    }
    const QList<OverlayHost::Entry*> entries = host->entries();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if ((*it)->findChild<ElegantPopupMenu*>()) {
            return *it;
        }
    }
    return nullptr;
}

// The calls a screen gave the pickers opened inside it. Found by its object name: the class has
// no meta-object of its own, so findChild<TaskFieldEditsHolder*> would match any child.
class TaskFieldEditsHolder final : public QObject {
public:
    static constexpr auto kName = "taskFieldEdits";

    TaskFieldEditsHolder(TaskFieldEdits edits, QObject* parent)
        : QObject(parent)
        , edits(std::move(edits))
    {
        setObjectName(QLatin1String(kName));
    }

    // The holder among the direct children of `widget`, or null.
    [[nodiscard]] static TaskFieldEditsHolder* of(const QWidget* widget)
    {
        return dynamic_cast<TaskFieldEditsHolder*>(
            widget->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }

    TaskFieldEdits edits;
};

// The calls of the nearest screen around `context` that gave some; none (every call empty)
// when no screen did.
TaskFieldEdits taskFieldEditsAround(const QWidget* context)
{
    for (const QWidget* widget = context; widget; widget = widget->parentWidget()) {
        if (const TaskFieldEditsHolder* holder = TaskFieldEditsHolder::of(widget)) {
            return holder->edits;
        }
    }
    return {};
}

} // namespace

void provideTaskFieldEdits(QWidget* screen, TaskFieldEdits edits)
{
    if (!screen) {
        return;
    }
    delete TaskFieldEditsHolder::of(screen);
    new TaskFieldEditsHolder(std::move(edits), screen);
}

QList<ElegantPopupItem> taskStatusMenuItems(const QString& currentStatus)
{
    struct Entry {
        const char* value;
        AppIcon icon;
    };
    static const Entry entries[] = {{"PENDING", AppIcons::circle},
                                    {"IN_PROGRESS", AppIcons::playCircle},
                                    {"BLOCKED", AppIcons::circleExclamationPoint},
                                    {"COMPLETED", AppIcons::checkCircle}};
    const QString current = currentStatus.toUpper();
    QList<ElegantPopupItem> items;
    for (const Entry& entry : entries) {
        const QString value = QString::fromLatin1(entry.value);
        ElegantPopupItem item;
        item.value = value;
        item.label = formatTaskStatus(value);
        item.icon = entry.icon;
        item.selected = value == current;
        items.append(item);
    }
    return items;
}

QList<Task> taskDependencyCandidates(const Task& task, const QList<Task>& all)
{
    QSet<QString> excluded{task.id()};
    for (const Task& child : task.childTasks()) {
        excluded.insert(child.id());
    }
    for (const TaskRef& dependency : task.dependsOn()) {
        excluded.insert(dependency.id());
    }
    QList<Task> candidates;
    for (const Task& candidate : all) {
        if (!excluded.contains(candidate.id())) {
            candidates.append(candidate);
        }
    }
    return candidates;
}

QCoro::Task<std::optional<Task>> pickTaskStatus(QWidget* anchor, QWidget* context, Task task)
{
    const QPointer<QWidget> screen(context ? context : anchor);
    const TaskFieldEdits edits = taskFieldEditsAround(screen);
    if (!screen) {
        co_return std::nullopt;
    }
    const QString current = task.status().toUpper();
    auto chosen = std::make_shared<std::optional<QString>>();
    ElegantPopupOptions options;
    options.menuWidth = 220;
    options.align = PopupAlign::start;
    const ElegantPopupHandle handle = showElegantPopup(
        anchor, taskStatusMenuItems(current),
        [chosen](const QVariant& value) { *chosen = value.toString(); }, options);
    QObject* entry = handle.isDismissed() ? nullptr : taskPickerMenuEntry(anchor);
    if (!entry) {
        co_return std::nullopt;
    }
    // The entry goes (deleted later) whichever way the menu closes, after a choice is stored.
    QTimer closed;
    closed.setSingleShot(true);
    QObject::connect(entry, &QObject::destroyed, &closed, [&closed] { closed.start(0); });
    co_await qCoro(&closed, &QTimer::timeout);
    if (!taskPickerStillShown(screen) || !*chosen || **chosen == current) {
        co_return std::nullopt;
    }
    const QString status = **chosen;
    const QString id = task.id();
    std::optional<Task> updated;
    if (edits.updateStatus) {
        updated = co_await edits.updateStatus(id, status);
    }
    if (!taskPickerStillShown(screen)) {
        co_return std::nullopt;
    }
    if (!updated) {
        showError(screen, QObject::tr("Could not change status"));
    }
    co_return updated;
}

QCoro::Task<std::optional<Task>> pickTaskDueDate(QWidget* context, Task task)
{
    return pickTaskDueDate(context, std::move(task), taskFieldEditsAround(context));
}

QCoro::Task<std::optional<Task>> pickTaskDueDate(QWidget* context, Task task, TaskFieldEdits edits)
{
    const QPointer<QWidget> screen(context);
    if (!screen) {
        co_return std::nullopt;
    }
    const QDateTime now = Timestamp::now().toQDateTime();
    const QDateTime first = now.addSecs(-kTaskDueFirstOffsetSecs);
    const QDateTime last = now.addSecs(kTaskDueLastOffsetSecs);
    QDateTime initial = now;
    if (task.dueDate()) {
        initial = task.dueDate()->toQDateTime();
    }
    auto cleared = std::make_shared<bool>(false);
    std::function<void()> onClear;
    if (task.dueDate()) {
        onClear = [cleared] { *cleared = true; };
    }
    const std::optional<QDateTime> picked =
        co_await showElegantDatePicker(context, first, last, initial, onClear);
    if (!taskPickerStillShown(screen)) {
        co_return std::nullopt;
    }
    std::optional<Timestamp> due;
    QString failure;
    if (*cleared) {
        failure = QObject::tr("Could not clear due date");
    } else if (picked) {
        const QDateTime noon(picked->date(), QTime(12, 0), Qt::UTC);
        due = Timestamp::fromQDateTime(noon);
        failure = QObject::tr("Could not set due date");
    } else {
        co_return std::nullopt;
    }
    const QString id = task.id();
    std::optional<Task> updated;
    if (edits.setDueDate) {
        updated = co_await edits.setDueDate(id, due);
    }
    if (!taskPickerStillShown(screen)) {
        co_return std::nullopt;
    }
    if (!updated) {
        showError(screen, failure);
    }
    co_return updated;
}

QCoro::Task<std::optional<Task>> pickTaskAssignee(QWidget* context, Task task, QList<User> members)
{
    const QPointer<QWidget> screen(context);
    const TaskFieldEdits edits = taskFieldEditsAround(context);
    if (!screen) {
        co_return std::nullopt;
    }
    if (!PermissionUtils::hasPermission(AppScaffold::navigationFor(context),
                                        QStringLiteral("task_management"))) {
        showError(context, QObject::tr("You don't have permission to reassign tasks"));
        co_return std::nullopt;
    }
    std::optional<QString> current = task.assignedTo();
    if (current && current->isEmpty()) {
        current.reset();
    }
    const ElegantSheetBuilder builder = [members, current](QWidget*) -> QWidget* {
        return new AssigneePickerSheet(members, current);
    };
    const ElegantRawSheetOptions options = taskPickerSheetOptions(context);
    const std::optional<QString> choice =
        co_await showElegantRawSheet<QString>(context, builder, options);
    if (!taskPickerStillShown(screen) || !choice) {
        co_return std::nullopt;
    }
    std::optional<QString> chosen = *choice;
    if (*chosen == QLatin1String(AssigneePickerSheet::kUnassignMarker) || chosen->isEmpty()) {
        chosen.reset();
    }
    if (chosen == current) {
        co_return std::nullopt;
    }
    const QString id = task.id();
    std::optional<Task> updated;
    if (edits.setAssignee) {
        // The empty text clears the assignee.
        updated = co_await edits.setAssignee(id, chosen.value_or(QString()));
    }
    if (!taskPickerStillShown(screen)) {
        co_return std::nullopt;
    }
    if (!updated) {
        showError(screen, QObject::tr("Could not change the assignee"));
    } else if (chosen) {
        showSuccess(screen, QObject::tr("Task reassigned"));
    } else {
        showSuccess(screen, QObject::tr("Task unassigned"));
    }
    co_return updated;
}

QCoro::Task<std::optional<Task>> pickTaskDependency(QWidget* context, Task task)
{
    return pickTaskDependency(context, std::move(task), taskFieldEditsAround(context));
}

QCoro::Task<std::optional<Task>> pickTaskDependency(QWidget* context, Task task,
                                                    TaskFieldEdits edits)
{
    const QPointer<QWidget> screen(context);
    if (!screen) {
        co_return std::nullopt;
    }
    std::optional<QList<Task>> all;
    if (edits.fetchAllTasks) {
        all = co_await edits.fetchAllTasks();
    }
    if (!taskPickerStillShown(screen)) {
        co_return std::nullopt;
    }
    if (!all) {
        showError(screen, QObject::tr("Couldn't load your tasks"));
        co_return std::nullopt;
    }
    const QList<Task> candidates = taskDependencyCandidates(task, *all);
    if (candidates.isEmpty()) {
        showError(screen, QObject::tr("No other tasks to link"));
        co_return std::nullopt;
    }
    const OverlayHost* host = OverlayHost::of(context);
    const int available = host ? host->height() : context->window()->height();
    const int height = qRound(available * kDependencySheetHeightFraction);
    const ElegantSheetBuilder builder = [candidates, height](QWidget*) -> QWidget* {
        auto* sheet = new DependencyPickerSheet(candidates);
        sheet->setFixedHeight(height);
        return sheet;
    };
    const ElegantRawSheetOptions options = taskPickerSheetOptions(context);
    const std::optional<QString> choice =
        co_await showElegantRawSheet<QString>(context, builder, options);
    if (!taskPickerStillShown(screen) || !choice) {
        co_return std::nullopt;
    }
    const QString dependsOn = *choice;
    const QString id = task.id();
    std::optional<Task> updated;
    if (edits.addDependency) {
        updated = co_await edits.addDependency(id, dependsOn);
    }
    if (!taskPickerStillShown(screen)) {
        co_return std::nullopt;
    }
    if (!updated) {
        showError(screen, QObject::tr("Couldn't add the dependency"));
    }
    co_return updated;
}
