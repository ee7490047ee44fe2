#include "widgets/tasks/task_grid_view.h"

#include "theme/keld_palette.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "utils/task_visuals.h"
#include "widgets/task_meta_chips.h"
#include "widgets/task_status_pill.h"
#include "widgets/task_tag_chip.h"
#include "widgets/tasks/task_pickers.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor kBoardRed(0xE5, 0x3E, 0x3E);
const QColor kBoardOrange(0xD9, 0x75, 0x48);

QColor taskBoardTone(const BoardColumn& column, const QWidget* context)
{
    if (!column.tone) {
        return AppTheme::txtSecondary(context);
    }
    switch (column.tone->kind) {
    case TaskStatusTone::Kind::done:
        return QColor(KeldPalette::green700);
    case TaskStatusTone::Kind::inProgress:
        return QColor(KeldPalette::blue600);
    case TaskStatusTone::Kind::blocked:
        return kBoardRed;
    case TaskStatusTone::Kind::tertiaryText:
        return AppTheme::txtTertiary(context);
    case TaskStatusTone::Kind::secondaryText:
        return AppTheme::txtSecondary(context);
    }
    return AppTheme::txtSecondary(context);
}

QToolButton* taskBoardButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A board card: opens its task when pressed outside its controls.
class TaskBoardCard final : public QFrame {
public:
    explicit TaskBoardCard(std::function<void()> open, QWidget* parent = nullptr)
        : QFrame(parent)
        , m_open(std::move(open))
    {
        setObjectName(u"TaskBoardCard"_s);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFrameShape(QFrame::StyledPanel);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_open) {
            m_open();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Space) && m_open) {
            m_open();
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> m_open;
};

} // namespace

TaskGridView::TaskGridView(QList<Task> tasks, QList<User> members, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_tasks(std::move(tasks))
    , m_members(std::move(members))
    , m_inputs(std::move(inputs))
{
    setObjectName(u"TaskGridView"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 0);
    auto* switcher = new QHBoxLayout;
    for (const KanbanDimension value :
         {KanbanDimension::byStatus, KanbanDimension::byTag, KanbanDimension::byAssignee}) {
        auto* segment =
            taskBoardButton(kanbanDimensionLabel(value), kanbanDimensionLabel(value), this);
        segment->setCheckable(true);
        connect(segment, &QToolButton::clicked, this, [this, value] { setDimension(value); });
        m_switcher.append(segment);
        switcher->addWidget(segment);
    }
    switcher->addStretch(1);
    layout->addLayout(switcher);
    m_area = new QVBoxLayout;
    layout->addLayout(m_area, 1);
    m_wide = width() >= kWideMinWidth;
    rebuild();
    // After the first paint: a stored dimension redraws the board once.
    QTimer::singleShot(0, this, &TaskGridView::loadDimension);
}

void TaskGridView::loadDimension()
{
    if (!m_inputs.readDimension) {
        return;
    }
    const std::optional<QString> stored = m_inputs.readDimension();
    if (!stored) {
        return;
    }
    if (const std::optional<KanbanDimension> value = kanbanDimensionFromStored(*stored)) {
        m_dimension = *value;
        rebuild();
    }
}

void TaskGridView::setTasks(QList<Task> tasks, QList<User> members)
{
    m_tasks = std::move(tasks);
    m_members = std::move(members);
    rebuild();
}

void TaskGridView::setDimension(KanbanDimension dimension)
{
    if (dimension == m_dimension) {
        rebuild();
        return;
    }
    m_dimension = dimension;
    rebuild();
    if (m_inputs.writeDimension) {
        m_inputs.writeDimension(kanbanDimensionStored(dimension));
    }
}

void TaskGridView::showColumn(int index)
{
    if (index < 0 || index >= m_columns.size()) {
        return;
    }
    m_narrowIndex = index;
    rebuild();
}

void TaskGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideMinWidth;
    if (wide != m_wide) {
        m_wide = wide;
        rebuild();
    }
}

QWidget* TaskGridView::buildCard(const Task& task)
{
    auto* card = new TaskBoardCard([open = m_inputs.open, task] {
        if (open) {
            open(task);
        }
    });
    card->setAccessibleName(task.title());
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    const bool overdue = isTaskOverdue(task.status(), task.dueDate());
    if (task.childCount() > 0 || overdue) {
        auto* top = new QHBoxLayout;
        if (task.childCount() > 0) {
            top->addWidget(new StyledTextLabel(
                QString::number(task.completionPercent()) + u'%', TextStyles::labelSmallStrong,
                [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        }
        top->addStretch(1);
        if (overdue) {
            top->addWidget(new StyledTextLabel(u"Overdue"_s, TextStyles::labelSmallStrong,
                                               [](const QWidget*) { return kBoardRed; }));
        }
        column->addLayout(top);
    }
    auto* title = new StyledTextLabel(task.title(), TextStyles::labelStrong,
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    QFont font = title->font();
    font.setStrikeOut(task.status().toUpper() == "COMPLETED"_L1);
    title->setFont(font);
    column->addWidget(title);
    if (task.description() && !task.description()->isEmpty()) {
        column->addWidget(
            new StyledTextLabel(*task.description(), TextStyles::bodySmall,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    }
    auto* meta = new QHBoxLayout;
    meta->setSpacing(6);
    auto* pill = new TaskStatusPill(task.status(), nullptr, card);
    pill->setAccessibleName(u"Status: "_s + formatTaskStatus(task.status()));
    const QPointer<QWidget> self(this);
    const auto report = [self, changed = m_inputs.changed](const std::optional<Task>& picked) {
        if (self && picked && changed) {
            changed(*picked);
        }
    };
    connect(pill, &TaskStatusPill::tapped, card, [pill, card, task, report] {
        AsyncErrors::detach([](QPointer<QWidget> anchor, QPointer<QWidget> context, Task task,
                               auto report) -> QCoro::Task<void> {
            auto picking = pickTaskStatus(anchor, context, task);
            report(co_await std::move(picking));
        }(pill, card, task, report));
    });
    meta->addWidget(pill);
    meta->addWidget(new TaskMetaSeparator(card));
    const QString status = task.status().toUpper();
    if (task.dueDate()) {
        meta->addWidget(new TaskMetaIconLabel(
            AppIcons::calendar, formatTaskDueDate(task.dueDate()).value_or(QString()),
            overdue ? kBoardRed : AppTheme::txtSecondary(this), overdue, card));
    } else if (status != "COMPLETED"_L1 && status != "CANCELLED"_L1) {
        auto* pick = taskBoardButton(u"No deadline"_s, u"Set a due date"_s, card);
        connect(pick, &QToolButton::clicked, card, [card, task, report] {
            AsyncErrors::detach(
                [](QPointer<QWidget> context, Task task, auto report) -> QCoro::Task<void> {
                    auto picking = pickTaskDueDate(context, task);
                    report(co_await std::move(picking));
                }(card, task, report));
        });
        meta->addWidget(pick);
    } else {
        meta->addWidget(new QWidget(card));
    }
    meta->addWidget(new TaskMetaSeparator(card));
    const bool named = task.assignedToName() && !task.assignedToName()->isEmpty();
    auto* assignee =
        taskBoardButton(named ? *task.assignedToName() : u"Unassigned"_s, u"Assignee"_s, card);
    connect(assignee, &QToolButton::clicked, card, [card, task, members = m_members, report] {
        AsyncErrors::detach([](QPointer<QWidget> context, Task task, QList<User> members,
                               auto report) -> QCoro::Task<void> {
            auto picking = pickTaskAssignee(context, task, members);
            report(co_await std::move(picking));
        }(card, task, members, report));
    });
    meta->addWidget(assignee);
    meta->addStretch(1);
    column->addLayout(meta);
    if (!task.effectiveTags().isEmpty()) {
        column->addWidget(new TaskTagChipRow(task.effectiveTags(), 3, card));
    }
    return card;
}

QWidget* TaskGridView::buildColumn(const BoardColumn& column, int width)
{
    auto* box = new QWidget;
    box->setObjectName(u"TaskBoardColumn"_s);
    if (width > 0) {
        box->setFixedWidth(width);
    }
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    const QColor tone = taskBoardTone(column, this);
    header->addWidget(new StyledTextLabel(column.title, TextStyles::labelStrong,
                                          [](const QWidget* w) { return AppTheme::txtPrimary(w); }),
                      1);
    auto* count =
        new StyledTextLabel(QString::number(column.tasks.size()), TextStyles::labelSmallStrong,
                            [tone](const QWidget*) { return tone; });
    QColor fill = tone;
    fill.setAlphaF(0.1);
    count->setStyleSheet(
        u"background:%1;border-radius:8px;padding:1px 8px;"_s.arg(fill.name(QColor::HexArgb)));
    header->addWidget(count);
    layout->addLayout(header);
    if (column.tasks.isEmpty()) {
        layout->addWidget(
            new StyledTextLabel(u"Nothing here yet."_s, TextStyles::bodySmall,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
        layout->addStretch(1);
        return box;
    }
    auto* scroll = new QScrollArea(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 60);
    cards->setSpacing(8);
    for (const Task& task : column.tasks) {
        cards->addWidget(buildCard(task));
    }
    cards->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    return box;
}

void TaskGridView::rebuild()
{
    for (int i = 0; i < m_switcher.size(); ++i) {
        m_switcher[i]->setChecked(i == static_cast<int>(m_dimension));
    }
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_columns = boardColumns(m_tasks, m_dimension);
    if (m_tasks.isEmpty()) {
        m_content = new ElegantEmptyState({.title = u"No tasks to show"_s});
        m_area->addWidget(m_content);
        m_content->show();
        return;
    }
    if (m_wide) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* row = new QWidget;
        auto* columns = new QHBoxLayout(row);
        columns->setContentsMargins(0, 8, 0, 0);
        columns->setSpacing(20);
        for (const BoardColumn& column : std::as_const(m_columns)) {
            columns->addWidget(buildColumn(column, 320));
        }
        columns->addStretch(1);
        scroll->setWidget(row);
        m_content = scroll;
        m_area->addWidget(m_content);
        m_content->show();
        return;
    }
    // Fewer columns than the one shown: the last one.
    if (m_narrowIndex >= m_columns.size()) {
        m_narrowIndex = std::max(0, static_cast<int>(m_columns.size()) - 1);
    }
    auto* narrow = new QWidget;
    auto* layout = new QVBoxLayout(narrow);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* tabs = new QHBoxLayout;
    for (int i = 0; i < m_columns.size(); ++i) {
        const BoardColumn& column = m_columns[i];
        auto* tab = taskBoardButton(column.title + u"  "_s + QString::number(column.tasks.size()),
                                    column.title, narrow);
        tab->setCheckable(true);
        tab->setChecked(i == m_narrowIndex);
        if (i == m_narrowIndex) {
            tab->setStyleSheet(
                u"QToolButton{color:%1;font-weight:700;border:1px solid rgba(217,117,72,0.4);"
                "background:rgba(217,117,72,0.14);border-radius:12px;padding:4px 10px;}"_s.arg(
                    kBoardOrange.name()));
        }
        connect(tab, &QToolButton::clicked, this, [this, i] { showColumn(i); });
        tabs->addWidget(tab);
    }
    tabs->addStretch(1);
    layout->addLayout(tabs);
    if (!m_columns.isEmpty()) {
        layout->addWidget(buildColumn(m_columns[m_narrowIndex], 0), 1);
    }
    m_content = narrow;
    m_area->addWidget(m_content);
    m_content->show();
}
