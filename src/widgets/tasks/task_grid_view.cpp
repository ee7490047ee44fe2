#include "widgets/tasks/task_grid_view.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/sliding_page_stack.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/wrap_layout.h"
#include "theme/ui/tinted_badge.h"
#include "utils/async_errors.h"
#include "utils/task_visuals.h"
#include "widgets/task_meta_chips.h"
#include "widgets/task_status_pill.h"
#include "widgets/task_tag_chip.h"
#include "widgets/tasks/task_card_surface.h"
#include "widgets/tasks/task_pickers.h"

#include <QHBoxLayout>
#include <QWheelEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QColor taskBoardTone(const BoardColumn& column, const QWidget* context)
{
    if (!column.tone) {
        return AppTheme::txtSecondary(context);
    }
    switch (column.tone->kind) {
    // Lightened in dark, as the accents are, to keep the contrast.
    case TaskStatusTone::Kind::done:
        return AppTheme::accentText(context, AppTheme::tokens(context).toneSuccessStrong);
    case TaskStatusTone::Kind::inProgress:
        return AppTheme::accentText(context, AppTheme::tokens(context).toneInfo);
    case TaskStatusTone::Kind::blocked:
        return AppTheme::accentText(context, AppTheme::tokens(context).statusDanger);
    case TaskStatusTone::Kind::tertiaryText:
        return AppTheme::txtTertiary(context);
    case TaskStatusTone::Kind::secondaryText:
        return AppTheme::txtSecondary(context);
    }
    return AppTheme::txtSecondary(context);
}

// A flat inline action of a board card: a small label in `color`, tight padding.
TextActionButton* taskBoardAction(QWidget* label, const QString& accessibleName,
                                  std::function<void()> onTap)
{
    auto* button = new TextActionButton(label, std::move(onTap));
    button->setPadding(QMarginsF(6, 2, 6, 2));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    return button;
}

// The narrow board's tabs in one row that scrolls sideways: no bars, an ordinary wheel moves it
// along, and the tab of the column shown is brought into view.
class TaskBoardTabStrip final : public QScrollArea {
public:
    explicit TaskBoardTabStrip(QWidget* parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
    }
    void setRow(QWidget* row, QWidget* shown)
    {
        row->setAutoFillBackground(false);
        // The row left may hold the tab whose tap asked for this one: it goes once the tap is
        // over.
        if (QWidget* old = takeWidget()) {
            old->hide();
            old->deleteLater();
        }
        setWidget(row);
        row->adjustSize();
        setFixedHeight(row->sizeHint().height());
        m_shown = shown;
        QTimer::singleShot(0, this, [this] {
            if (m_shown) {
                ensureWidgetVisible(m_shown, 0, 0);
            }
        });
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint delta = event->angleDelta();
        const int along = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = horizontalScrollBar();
        if (along == 0 || bar->maximum() == 0) {
            event->ignore();
            return;
        }
        bar->setValue(bar->value() - along * bar->singleStep() * 3 / 120);
        event->accept();
    }

private:
    QPointer<QWidget> m_shown;
};

// A board card: opens its task when pressed outside its controls.
class TaskBoardCard final : public TaskCardSurface {
public:
    TaskBoardCard(std::function<void()> open, bool overdue)
    {
        setObjectName(u"TaskBoardCard"_s);
        setOpenAction(std::move(open));
        setOverdue(overdue);
    }
};

// The gap under each board card.
constexpr int kTaskBoardCardGap = 8;

} // namespace

TaskGridView::TaskGridView(QList<Task> tasks, QList<User> members, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_tasks(std::move(tasks))
    , m_members(std::move(members))
    , m_inputs(std::move(inputs))
{
    setObjectName(u"TaskGridView"_s);
    m_pull = new PullToRefresh(this);
    m_pull->setAction(m_inputs.refresh);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 0);
    auto* switcher = new QHBoxLayout;
    QList<ElegantSegmentedOption> options;
    for (const KanbanDimension value :
         {KanbanDimension::byStatus, KanbanDimension::byTag, KanbanDimension::byAssignee}) {
        options.append({static_cast<int>(value), kanbanDimensionLabel(value)});
    }
    m_switcher = new ElegantSegmentedControl(options, static_cast<int>(m_dimension), this);
    m_switcher->setAccessibleName(u"Group the board"_s);
    connect(m_switcher, &ElegantSegmentedControl::changed, this, [this](const QVariant& value) {
        setDimension(static_cast<KanbanDimension>(value.toInt()));
    });
    switcher->addWidget(m_switcher);
    switcher->addStretch(1);
    layout->addLayout(switcher);
    m_area = new QVBoxLayout;
    layout->addLayout(m_area, 1);
    m_wide = width() >= kWideMinWidth;
    rebuild();
    // After the first paint: a stored dimension redraws the board once.
    QTimer::singleShot(0, this, &TaskGridView::loadDimension);
}

void TaskGridView::wheelEvent(QWheelEvent* event)
{
    // A step no column took: an empty column or board, or a list of cards that cannot scroll.
    if (m_pull->pull(event)) {
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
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
    if (index == m_narrowIndex) {
        return;
    }
    m_narrowIndex = index;
    if (m_wide || !m_pages) {
        return;
    }
    rebuildTabs();
    m_pages->setCurrentIndex(index);
}

void TaskGridView::fillVisibleColumns()
{
    if (!m_row) {
        return;
    }
    const int step = kColumnWidth + kColumnGap;
    const int from = m_row->horizontalScrollBar()->value() - step;
    const int to = m_row->horizontalScrollBar()->value() + std::max(width(), m_row->width()) + step;
    for (int i = 0; i < m_columnLists.size(); ++i) {
        LazyListView* list = m_columnLists[i];
        const int left = i * step;
        if (list && list->rowCount() == 0 && left < to && left + step > from) {
            list->setRowCount(int(m_columns[i].tasks.size()));
        }
    }
}

void TaskGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pull->place();
    fillVisibleColumns();
    const bool wide = width() >= kWideMinWidth;
    if (wide != m_wide) {
        m_wide = wide;
        rebuild();
    }
}

SlidingPageStack* TaskGridView::narrowPages() const
{
    return m_pages.data();
}

QList<LazyListView*> TaskGridView::columnViews() const
{
    if (m_pages) {
        QWidget* shown = m_pages->currentPage();
        return shown ? shown->findChildren<LazyListView*>() : QList<LazyListView*>();
    }
    return m_content ? m_content->findChildren<LazyListView*>() : QList<LazyListView*>();
}

QWidget* TaskGridView::buildCard(const Task& task)
{
    const bool overdue = isTaskOverdue(task.status(), task.dueDate());
    auto* card = new TaskBoardCard(
        [open = m_inputs.open, task] {
            if (open) {
                open(task);
            }
        },
        overdue);
    card->setAccessibleName(task.title());
    // The gap to the next card lies in the bottom margin, outside what the card paints.
    card->setContentsMargins(0, 0, 0, kTaskBoardCardGap);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10 + kTaskBoardCardGap);
    column->setSpacing(6);
    if (task.childCount() > 0 || overdue) {
        auto* top = new QHBoxLayout;
        if (task.childCount() > 0) {
            top->addWidget(new StyledTextLabel(
                QString::number(task.completionPercent()) + u'%', TextStyles::labelSmallStrong,
                [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        }
        top->addStretch(1);
        if (overdue) {
            top->addWidget(new StyledTextLabel(
                u"Overdue"_s, TextStyles::labelSmallStrong,
                [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; }));
        }
        column->addLayout(top);
    }
    auto* title = new StyledTextLabel(
        task.title(),
        TextStyles::labelStrong.withStrikeOut(task.status().toUpper() == "COMPLETED"_L1),
        [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    title->setMaxLines(3);
    column->addWidget(title);
    if (task.description() && !task.description()->isEmpty()) {
        auto* description =
            new StyledTextLabel(*task.description(), TextStyles::bodySmall,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        description->setMaxLines(2);
        column->addWidget(description);
    }
    // Pill, date and assignee run on as far as the card is wide, then on a second line.
    auto* meta = new WrapLayout(nullptr, 6, 4, WrapLayout::RunAlignment::center);
    const QString status = task.status().toUpper();
    auto* chevron = new LineIconView(AppIcons::chevronDown, 12, [status](const QWidget* w) {
        return AppTheme::withOpacity(TaskStatusPill::toneOf(status, w), 0.7);
    });
    auto* pill = new TaskStatusPill(task.status(), chevron, card);
    pill->setAccessibleName(u"Status: "_s + formatTaskStatus(task.status()));
    const QPointer<QWidget> self(this);
    const auto report = [self, changed = m_inputs.changed](const std::optional<Task>& picked) {
        if (self && picked && changed) {
            changed(*picked);
        }
    };
    // The pill takes its own press (a pill without a tap action is a plain box, and the press
    // would open the card instead).
    pill->setOnTap([pill, card, task, report] {
        AsyncErrors::detach([](QPointer<QWidget> anchor, QPointer<QWidget> context, Task task,
                               auto report) -> QCoro::Task<void> {
            auto picking = pickTaskStatus(anchor, context, task);
            report(co_await std::move(picking));
        }(pill, card, task, report));
    });
    meta->addWidget(pill);
    meta->addWidget(new TaskMetaSeparator(card));
    if (task.dueDate()) {
        meta->addWidget(new TaskMetaIconLabel(
            AppIcons::calendar, formatTaskDueDate(task.dueDate()).value_or(QString()),
            [overdue](const QWidget* w) {
                return overdue ? AppTheme::tokens(w).statusDanger : AppTheme::txtSecondary(w);
            },
            overdue, card));
    } else if (status != "COMPLETED"_L1 && status != "CANCELLED"_L1) {
        const auto tertiary = [](const QWidget* w) { return AppTheme::txtTertiary(w); };
        auto* pick = taskBoardAction(
            new TaskMetaIconLabel(AppIcons::calendar, u"No deadline"_s, tertiary, false),
            u"Set a due date"_s, [card, task, report] {
                AsyncErrors::detach(
                    [](QPointer<QWidget> context, Task task, auto report) -> QCoro::Task<void> {
                        auto picking = pickTaskDueDate(context, task);
                        report(co_await std::move(picking));
                    }(card, task, report));
            });
        meta->addWidget(pick);
    } else {
        // A completed or cancelled task without a date: an empty place between the separators.
        auto* place = new QWidget(card);
        place->setFixedSize(0, 0);
        meta->addWidget(place);
    }
    meta->addWidget(new TaskMetaSeparator(card));
    const bool named = task.assignedToName() && !task.assignedToName()->isEmpty();
    auto* assignee = taskBoardAction(
        new TaskMetaIconLabel(
            AppIcons::user, named ? *task.assignedToName() : u"Unassigned"_s,
            [named](const QWidget* w) {
                return named ? AppTheme::txtSecondary(w) : AppTheme::txtTertiary(w);
            },
            false),
        u"Assignee"_s, [card, task, members = m_members, report] {
            AsyncErrors::detach([](QPointer<QWidget> context, Task task, QList<User> members,
                                   auto report) -> QCoro::Task<void> {
                auto picking = pickTaskAssignee(context, task, members);
                report(co_await std::move(picking));
            }(card, task, members, report));
        });
    meta->addWidget(assignee);
    column->addLayout(meta);
    if (!task.effectiveTags().isEmpty()) {
        column->addWidget(new TaskTagChipRow(task.effectiveTags(), 3, card));
    }
    return card;
}

QWidget* TaskGridView::buildColumn(int index, int width)
{
    const BoardColumn& column = m_columns[index];
    auto* box = new QWidget;
    box->setObjectName(u"TaskBoardColumn"_s);
    if (width > 0) {
        box->setFixedWidth(width);
    }
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 4, 0);
    // Read at paint time, so the count follows a theme change.
    const auto tone = [heading = BoardColumn{column.title, column.tone, {}}](const QWidget* w) {
        return taskBoardTone(heading, w);
    };
    auto* heading = new StyledTextLabel(column.title, TextStyles::labelStrong,
                                        [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    heading->setWordWrap(false);
    header->addWidget(heading, 1);
    auto* count =
        new TintedBadge(QString::number(column.tasks.size()), TextStyles::labelSmallStrong, tone);
    count->setObjectName(u"TaskBoardCount"_s);
    header->addWidget(count);
    layout->addLayout(header);
    if (column.tasks.isEmpty()) {
        layout->addWidget(
            new StyledTextLabel(u"Nothing here yet."_s, TextStyles::bodySmall,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
        layout->addStretch(1);
        return box;
    }
    auto* list = new LazyListView(box);
    list->setObjectName(u"TaskBoardCards"_s);
    list->setPadding(QMarginsF(0, 0, 0, 60));
    // Wheel and keyboard scroll a column; a bar would take from the cards' width.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QList<Task> tasks = column.tasks;
    list->setRowBuilder([this, tasks](int row) -> QWidget* {
        return row >= 0 && row < tasks.size() ? buildCard(tasks[row]) : nullptr;
    });
    if (!m_row) {
        list->setRowCount(int(tasks.size()));
    }
    if (m_inputs.refresh) {
        list->setOnRefresh(m_inputs.refresh);
    }
    m_columnLists[index] = list;
    layout->addWidget(list, 1);
    return box;
}

void TaskGridView::rebuild()
{
    m_switcher->setValue(static_cast<int>(m_dimension));
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_columns = boardColumns(m_tasks, m_dimension);
    m_row = nullptr;
    m_tabs = nullptr;
    m_pages = nullptr;
    m_columnLists = QList<QPointer<LazyListView>>(m_columns.size());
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
        // The columns scroll on their own; sideways the row scrolls when it is wider.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        ThemedScrollBar::install(scroll);
        scroll->viewport()->setAutoFillBackground(false);
        auto* row = new QWidget;
        row->setAutoFillBackground(false);
        auto* columns = new QHBoxLayout(row);
        columns->setContentsMargins(0, 8, 0, 12);
        columns->setSpacing(kColumnGap);
        m_row = scroll;
        for (int i = 0; i < m_columns.size(); ++i) {
            columns->addWidget(buildColumn(i, kColumnWidth));
        }
        columns->addStretch(1);
        scroll->setWidget(row);
        connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                &TaskGridView::fillVisibleColumns);
        m_content = scroll;
        m_area->addWidget(m_content);
        m_content->show();
        fillVisibleColumns();
        return;
    }
    // Fewer columns than the one shown: the last one.
    if (m_narrowIndex >= m_columns.size()) {
        m_narrowIndex = std::max(0, static_cast<int>(m_columns.size()) - 1);
    }
    auto* narrow = new QWidget;
    auto* layout = new QVBoxLayout(narrow);
    layout->setContentsMargins(0, 8, 0, 0);
    // One strip of tabs that scrolls sideways, its bar hidden as every bar of the board.
    auto* strip = new TaskBoardTabStrip(narrow);
    strip->setObjectName(u"taskBoardTabs"_s);
    m_tabs = strip;
    rebuildTabs();
    layout->addWidget(strip);
    layout->addSpacing(8);
    // One page per column, built when first shown; a tab slides to its page.
    m_pages = new SlidingPageStack(narrow);
    m_pages->setObjectName(u"taskBoardPages"_s);
    m_pages->setPages(
        int(m_columns.size()), [this](int index) { return buildColumn(index, 0); }, m_narrowIndex);
    layout->addWidget(m_pages, 1);
    m_content = narrow;
    m_area->addWidget(m_content);
    m_content->show();
}

void TaskGridView::rebuildTabs()
{
    auto* strip = static_cast<TaskBoardTabStrip*>(m_tabs.data());
    if (!strip) {
        return;
    }
    auto* tabRow = new QWidget;
    auto* tabs = new QHBoxLayout(tabRow);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(8);
    QWidget* shownTab = nullptr;
    for (int i = 0; i < m_columns.size(); ++i) {
        const BoardColumn& column = m_columns[i];
        auto* tab = new TintedChoiceChip(
            {.label = column.title,
             .hint = QString::number(column.tasks.size()),
             .selected = i == m_narrowIndex,
             .tint = AppTheme::tokens(this).accent.rgba(),
             .radius = 12},
            [this, i] { showColumn(i); }, tabRow);
        tab->setAccessibleName(column.title + u", "_s + QString::number(column.tasks.size()) +
                               (i == m_narrowIndex ? u", shown"_s : QString()));
        tabs->addWidget(tab);
        if (i == m_narrowIndex) {
            shownTab = tab;
        }
    }
    strip->setRow(tabRow, shownTab);
}
