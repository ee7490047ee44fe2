#include "widgets/tasks/task_list.h"

#include "theme/keld_palette.h"
#include "state/task_state_provider.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "utils/task_visuals.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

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
    if (folding) {
        auto* fold = new QToolButton(header);
        fold->setText((open ? u"▾ "_s : u"▸ "_s) + group.title);
        fold->setAccessibleName(group.title + (open ? u", open"_s : u", closed"_s));
        fold->setAutoRaise(true);
        fold->setCursor(Qt::PointingHandCursor);
        fold->setStyleSheet(u"QToolButton{color:%1;font-weight:600;}"_s.arg(colour.name()));
        const bool completedSection = group.completed;
        connect(fold, &QToolButton::clicked, this,
                [this, completedSection] { toggleSection(completedSection); });
        row->addWidget(fold);
    } else {
        row->addWidget(new StyledTextLabel(
            group.title, TextStyles::labelStrong, [colour](const QWidget*) { return colour; },
            header));
    }
    auto* badge = new StyledTextLabel(
        QString::number(group.tasks.size()), TextStyles::labelSmallStrong,
        [colour](const QWidget*) { return colour; }, header);
    badge->setObjectName(u"TaskListCount"_s);
    QColor fill = colour;
    fill.setAlphaF(0.12);
    badge->setStyleSheet(
        u"background:%1;border-radius:8px;padding:1px 8px;"_s.arg(fill.name(QColor::HexArgb)));
    row->addWidget(badge);
    row->addStretch(1);
    return header;
}

QWidget* TaskList::buildPlaceholder(int depth)
{
    auto* card = new QWidget;
    card->setObjectName(u"TaskListPlaceholder"_s);
    card->setFixedHeight(56);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(depth * 24 + 12, 0, 12, 0);
    auto* longBar = new QWidget(card);
    longBar->setFixedHeight(12);
    longBar->setStyleSheet(u"background:rgba(128,128,128,0.25);border-radius:6px;"_s);
    auto* shortBar = new QWidget(card);
    shortBar->setFixedSize(60, 12);
    shortBar->setStyleSheet(u"background:rgba(128,128,128,0.15);border-radius:6px;"_s);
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
