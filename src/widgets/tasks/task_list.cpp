#include "widgets/tasks/task_list.h"

#include "theme/keld_palette.h"
#include "state/task_state_provider.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/tinted_badge.h"
#include "utils/async_errors.h"
#include "utils/task_visuals.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// One grey bar of a loading row, rounded at its ends.
class TaskListPlaceholderBar final : public QWidget {
public:
    TaskListPlaceholderBar(double alpha, QWidget* parent)
        : QWidget(parent)
        , m_alpha(alpha)
    {
        setFixedHeight(12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = AppTheme::txtTertiary(this);
        fill.setAlphaF(m_alpha);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    double m_alpha;
};

} // namespace

TaskList::TaskList(QList<Task> tasks, QList<User> members, TaskStateProvider* tree, Actions actions,
                   QWidget* parent)
    : QWidget(parent)
    , m_tasks(std::move(tasks))
    , m_members(std::move(members))
    , m_tree(tree)
    , m_actions(std::move(actions))
{
    setObjectName(u"TaskList"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(holder);
    layout->addWidget(scroll);
    m_groups = groupTasksByStatus(m_tasks);
    if (m_tree) {
        connect(m_tree, &TaskStateProvider::changed, this, &TaskList::rebuild);
    }
    rebuild();
}

void TaskList::setTasks(QList<Task> tasks, QList<User> members)
{
    m_tasks = std::move(tasks);
    m_members = std::move(members);
    m_groups = groupTasksByStatus(m_tasks);
    rebuild();
}

QList<TaskTreeRow> TaskList::rowsOf(const TaskGroup& group) const
{
    TaskStateProvider* tree = m_tree.data();
    TaskTreeLookup lookup{
        [tree](const QString& id) { return tree ? tree->getCachedTask(id) : std::nullopt; },
        [tree](const QString& id) { return tree && tree->isExpanded(id); },
        [tree](const QString& id) {
            return tree ? tree->getCachedChildren(id) : std::optional<QList<Task>>();
        },
        [tree](const QString& id) { return tree && tree->isLoadingChildren(id); },
    };
    return flattenTaskTree(group.tasks, lookup);
}

QList<TaskCard*> TaskList::cards() const
{
    return m_content ? m_content->findChildren<TaskCard*>() : QList<TaskCard*>();
}

void TaskList::toggleSection(bool completedSection)
{
    (completedSection ? m_completedOpen : m_cancelledOpen) ^= true;
    rebuild();
}

QWidget* TaskList::buildHeader(const TaskGroup& group, QColor colour, bool folding, bool open)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 16, 4, 8);
    row->setSpacing(8);
    const auto tone = [colour](const QWidget*) { return colour; };
    auto* badge =
        new TintedBadge(QString::number(group.tasks.size()), TextStyles::labelSmallStrong, tone);
    badge->setObjectName(u"TaskListCount"_s);
    if (folding) {
        auto* line = new QWidget;
        auto* inside = new QHBoxLayout(line);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->setSpacing(8);
        inside->addWidget(
            new LineIconView(open ? AppIcons::chevronDown : AppIcons::chevronRight, 16, tone));
        inside->addWidget(new StyledTextLabel(group.title, TextStyles::labelStrong, tone));
        inside->addWidget(badge);
        const bool completedSection = group.completed;
        auto* fold = new TextActionButton(
            line, [this, completedSection] { toggleSection(completedSection); });
        fold->setPadding(QMarginsF(4, 4, 8, 4));
        fold->setAccessibleName(group.title + (open ? u", open"_s : u", closed"_s));
        row->addWidget(fold);
    } else {
        row->addWidget(new StyledTextLabel(group.title, TextStyles::labelStrong, tone, header));
        row->addWidget(badge);
    }
    row->addStretch(1);
    return header;
}

QWidget* TaskList::buildPlaceholder(int depth)
{
    auto* card = new QWidget;
    card->setObjectName(u"TaskListPlaceholder"_s);
    card->setFixedHeight(56);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(depth * TaskCard::kStepIndent + 12, 0, 12, 0);
    auto* longBar = new TaskListPlaceholderBar(0.25, card);
    auto* shortBar = new TaskListPlaceholderBar(0.15, card);
    shortBar->setFixedWidth(60);
    row->addWidget(longBar, 1);
    row->addSpacing(24);
    row->addWidget(shortBar);
    return card;
}

void TaskList::rebuild()
{
    if (m_content) {
        // A card may be running the code that got here.
        m_content->hide();
        m_content->deleteLater();
    }
    m_placeholders = 0;
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 0, 16, 24);
    column->setSpacing(0);
    for (const TaskGroup& group : std::as_const(m_groups)) {
        const bool folding = group.completed || group.cancelled;
        const bool open = !folding || isSectionOpen(group.completed);
        QColor colour = AppTheme::txtSecondary(this);
        if (group.blocked) {
            colour = QColor(KeldPalette::red500);
        } else if (group.completed) {
            colour = QColor(KeldPalette::green700);
        } else if (group.cancelled) {
            colour = AppTheme::txtTertiary(this);
        }
        column->addWidget(buildHeader(group, colour, folding, open));
        const QList<TaskTreeRow> rows = rowsOf(group);
        if (!open) {
            continue;
        }
        for (const TaskTreeRow& row : rows) {
            if (row.placeholder) {
                ++m_placeholders;
                column->addWidget(buildPlaceholder(row.depth));
                column->addSpacing(12);
                continue;
            }
            const Task task = *row.task;
            TaskCard::Actions actions;
            actions.open = [open = m_actions.open, task] {
                if (open) {
                    open(task);
                }
            };
            actions.changed = m_actions.changed;
            actions.updateStatus = m_actions.updateStatus;
            if (task.childCount() > 0 && m_tree) {
                actions.toggleExpand = [tree = m_tree, id = task.id()] {
                    if (tree) {
                        AsyncErrors::detach(tree->toggleExpanded(id));
                    }
                };
            }
            const bool expanded = m_tree && m_tree->isExpanded(task.id());
            column->addWidget(new TaskCard(task, m_members, row.depth, expanded, actions));
            column->addSpacing(12);
        }
    }
    column->addStretch(1);
    m_column->addWidget(m_content);
    m_content->show();
}
