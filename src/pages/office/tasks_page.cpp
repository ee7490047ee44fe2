#include "pages/office/tasks_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/kit/screen_layout.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/tasks/task_filter_sheet.h"
#include "widgets/tasks/task_grid_view.h"
#include "widgets/tasks/task_list.h"
#include "widgets/tasks/task_pickers.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The filter button of the frame, with the accent dot while filters or another sort are set.
class TasksFilterButton final : public TopBarIconButton {
public:
    TasksFilterButton(const QObject* context, std::function<void()> onPressed, QWidget* parent)
        : TopBarIconButton(AppIcons::filter, u"Filter & Sort"_s, context, std::move(onPressed),
                           parent)
    {
    }
    void setDot(bool dot)
    {
        m_dot = dot;
        update();
    }
    [[nodiscard]] bool hasDot() const { return m_dot; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        TopBarIconButton::paintEvent(event);
        if (!m_dot) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::bg(this), 1.5));
        painter.setBrush(AppTheme::tokens(this).accent);
        const double side = ZoomScope::px(this, 8);
        painter.drawEllipse(
            QRectF(width() - side - ZoomScope::px(this, 3), ZoomScope::px(this, 3), side, side));
    }

private:
    bool m_dot = false;
};

} // namespace

TasksPage::TasksPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"TasksPage"_s);
    Q_ASSERT(m_controller);
    // The pickers of the cards and the board send their changes as the controller's requests.
    provideTaskFieldEdits(this, m_controller->fieldEdits());
    const QPointer<TasksPage> self(this);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Tasks"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"tasks"_s,
                 .title = u"Tasks"_s,
                 .description =
                     u"Things I or your team are working on. Drag to reorder, kebab to assign."_s,
                 .eyebrow = u"What are"_s,
                 .example = u"\"Call the printing vendor about the Friday hoardings\" or \"Draft 5 "
                            "tweet variants for the budget announcement.\""_s,
             },
         .showBack = true,
         .maxContentWidth = AppScaffold::kNoWidthLimit,
         .fullWidth = true,
         // The view toggle follows the view shown through the frame's refreshes.
         .actions = {{.icon = AppIcons::list,
                      .accessibleName = u"Switch to board"_s,
                      .onPressed = [this] { toggleViewMode(); },
                      .currentIcon =
                          [this] {
                              return isShowingGrid() ? AppIcons::list : AppIcons::layoutGrid;
                          },
                      .currentName =
                          [this] {
                              return isShowingGrid() ? u"Switch to list"_s : u"Switch to board"_s;
                          }}},
         // The filter button carries the dot of the filters set, which an action does not draw:
         // it follows the page's signal. The shell's bar may call the factory after the page is
         // gone, and then gets no button.
         .extraActions =
             {
                 [self](QWidget* parent) -> QWidget* {
                     TasksPage* page = self.data();
                     if (!page) {
                         return nullptr;
                     }
                     auto* filter = new TasksFilterButton(
                         page, [page] { AsyncErrors::detach(page->showFilterSheet()); }, parent);
                     filter->setDot(page->controller()->showsFilterDot());
                     connect(page, &TasksPage::filterDotChanged, filter,
                             &TasksFilterButton::setDot);
                     return filter;
                 },
             },
         .states = {
             .loading =
                 [] {
                     // Five cards 100 high, each with the brand's 4-wide strip at its left edge,
                     // a title bar 16 high, a line 12 high and a bottom row of a 60 x 12 bar and
                     // a circle of 20.
                     QList<Kit::Item> cards;
                     for (int i = 0; i < 5; ++i) {
                         cards.append(new SkeletonBlock(
                             {SkeletonShape::block({0, 0, 0, 100}, 12, true),
                              SkeletonShape::tinted({0, 12, 4, 76}, 2, &KeldTokens::brandSecondary,
                                                    0.35),
                              SkeletonShape::bar({20, 16, -96, 16}),
                              SkeletonShape::bar({20, 42, -48, 12}),
                              SkeletonShape::bar({20, 72, 60, 12}),
                              SkeletonShape::circle({88, 68, 20, 20})},
                             SkeletonStyles::taskCard, 100));
                     }
                     cards.append(Kit::stretch());
                     QWidget* box =
                         Kit::column({.margins = {16, 16, 16, 16}, .spacing = 12}, cards);
                     box->setObjectName(u"TasksSkeleton"_s);
                     box->setMaximumWidth(1280);
                     return box;
                 },
             .empty = {},
             .error = {},
             .content =
                 [this] {
                     auto* content = new QWidget;
                     m_contentLayout = new QVBoxLayout(content);
                     m_contentLayout->setContentsMargins(0, 0, 0, 0);
                     m_content = content;
                     // The views of the content before (a refresh's loading phase took it) go with
                     // it, though it may not be deleted yet.
                     m_board = nullptr;
                     m_list = nullptr;
                     return content;
                 },
         },
         // A pull loads the tasks again, over the list, the board and the empty card.
         .onRefresh = [controller =
                           QPointer<TasksController>(m_controller.get())]() -> QCoro::Task<void> {
             if (controller) {
                 return controller->refresh();
             }
             return []() -> QCoro::Task<void> { co_return; }();
         }});
    m_states = m_frame->states();
    PhaseSource phases = phasesOf(m_controller.get());
    phases.retry = [controller = QPointer<TasksController>(m_controller.get())] {
        if (controller) {
            AsyncErrors::detach(controller->load());
        }
    };
    // The content's views take the tasks in place: the list or the board, or the empty card.
    phases.contentShown = [this] { showContent(); };
    phases.changed = [this] {
        Q_EMIT viewChanged(isShowingGrid());
        Q_EMIT filterDotChanged(m_controller->showsFilterDot());
    };
    m_frame->bind(m_controller.get(), std::move(phases));

    if (m_env.screenContext) {
        m_screenContext = std::make_unique<ScreenContextRegistrar>(
            this, m_env.screenContext, m_env.path, [self]() -> std::optional<ScreenSnapshot> {
                if (!self) {
                    return std::nullopt;
                }
                return self->controller()->buildScreenSnapshot();
            });
    }
    // The load announces its first phase at once, and the page draws it then.
    m_controller->start();
}

TasksPage::~TasksPage()
{
    m_screenContext.reset();
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

int TasksPage::windowWidth() const
{
    if (m_env.windowWidth) {
        return m_env.windowWidth(this);
    }
    return window() ? window()->width() : width();
}

bool TasksPage::isShowingGrid() const
{
    return m_controller->effectiveIsGrid(windowWidth());
}

void TasksPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followWindowWidth();
}

void TasksPage::followWindowWidth()
{
    const bool board = m_board != nullptr;
    if ((!board && m_list == nullptr) || board == isShowingGrid()) {
        return;
    }
    showContent();
    m_frame->refreshActions();
    Q_EMIT viewChanged(isShowingGrid());
}

std::optional<QString> TasksPage::summaryText() const
{
    if (!m_strip || m_strip->isHidden() || !m_stripText) {
        return std::nullopt;
    }
    return m_stripText->text();
}

std::optional<ScreenSnapshot> TasksPage::publishedSnapshot() const
{
    return m_screenContext ? m_screenContext->build() : std::nullopt;
}

void TasksPage::toggleViewMode()
{
    m_controller->toggleViewMode(windowWidth());
}

QCoro::Task<void> TasksPage::openTaskDetail(Task task)
{
    if (!m_env.openTask) {
        co_return;
    }
    QPointer<TasksPage> self(this);
    auto opening = m_env.openTask(this, task.id());
    const std::optional<Task> returned = co_await std::move(opening);
    if (!self) {
        co_return;
    }
    if (returned) {
        m_controller->replaceTask(*returned);
    } else {
        AsyncErrors::detach(m_controller->refresh());
    }
}

QCoro::Task<void> TasksPage::showFilterSheet()
{
    QPointer<TasksController> controller(m_controller.get());
    TaskFilterSheet::Inputs inputs{
        .filters = m_controller->filters(),
        .sortOption = m_controller->sortOption(),
        .sortAscending = m_controller->sortAscending(),
        .members = m_controller->members(),
        .availableTags = m_controller->availableTags(),
        .onFilters =
            [controller](const TaskFilters& filters) {
                if (controller) {
                    controller->setFilters(filters);
                }
            },
        .onSort =
            [controller](TaskSortOption option) {
                if (controller) {
                    controller->setSortOption(option);
                }
            },
        .onDirection =
            [controller](bool ascending) {
                if (controller) {
                    controller->setSortAscending(ascending);
                }
            },
    };
    auto showing = TaskFilterSheet::show(this, std::move(inputs));
    co_await std::move(showing);
}

void TasksPage::showContent()
{
    if (!m_content) {
        return;
    }
    const QList<Task> processed = m_controller->processedTasks();
    const bool filtered = m_controller->filters().hasActiveFilters();
    const QPointer<TasksController> controller(m_controller.get());
    const auto clearFilters = [controller] {
        if (controller) {
            controller->setFilters(TaskFilters::empty());
        }
    };
    if (processed.isEmpty()) {
        if (m_board) {
            m_board->deleteLater();
            m_board = nullptr;
        }
        if (m_list) {
            m_list->deleteLater();
            m_list = nullptr;
        }
        if (m_strip) {
            m_strip->deleteLater();
            m_strip = nullptr;
        }
        if (m_empty) {
            m_empty->hide();
            m_empty->deleteLater();
            m_empty = nullptr;
        }
        ElegantEmptyState::Options options;
        if (filtered) {
            options.iconAsset = u"assets/icons/filter.svg"_s;
            options.title = u"No matching tasks"_s;
            options.message = u"Try adjusting your filters."_s;
            auto* button = new PrimaryButton(u"Clear filters"_s, clearFilters);
            button->setAccessibleName(u"Clear filters"_s);
            button->setFixedHeight(44);
            m_clearFilters = button;
            options.action = button;
        } else {
            options.iconAsset = u"assets/icons/check.svg"_s;
            options.title = u"No tasks yet"_s;
            options.message = u"Tasks will appear here when created."_s;
        }
        m_empty = new ElegantEmptyState(options);
        m_contentLayout->addWidget(m_empty, 1);
        m_empty->show();
        return;
    }
    if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    if (!m_strip) {
        auto* strip = new QWidget;
        strip->setObjectName(u"TasksFilterSummary"_s);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(16, 6, 16, 6);
        row->setSpacing(8);
        row->addWidget(new LineIconView(
            AppIcons::filter, 14, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        m_stripText = new StyledTextLabel(QString(), TextStyles::bodySmall, [](const QWidget* w) {
            return AppTheme::txtSecondary(w);
        });
        row->addWidget(m_stripText, 1);
        row->addWidget(
            new TopBarIconButton(AppIcons::close, u"Clear filters"_s, this, clearFilters, strip));
        m_strip = strip;
        m_contentLayout->insertWidget(0, strip);
        strip->show();
    }
    m_stripText->setText(taskFilterSummary(m_controller->filters()));
    m_strip->setVisible(filtered);

    const QPointer<TasksPage> self(this);
    const auto open = [self](const Task& task) {
        if (self) {
            AsyncErrors::detach(self->openTaskDetail(task));
        }
    };
    const auto changed = [controller](const Task& task) {
        if (controller) {
            controller->replaceTask(task);
        }
    };
    if (isShowingGrid()) {
        if (m_list) {
            m_list->hide();
            m_list->deleteLater();
            m_list = nullptr;
        }
        if (m_board) {
            m_board->setTasks(processed, m_controller->members());
            return;
        }
        TaskGridView::Inputs inputs;
        inputs.refresh =
            PullToRefresh::whileAlive(controller, [controller] { return controller->refresh(); });
        inputs.open = open;
        inputs.changed = changed;
        inputs.readDimension = [controller]() -> std::optional<QString> {
            return controller
                       ? controller->preference(QLatin1String(TasksController::kDimensionKey))
                       : std::nullopt;
        };
        inputs.writeDimension = [controller](const QString& value) {
            if (controller) {
                controller->setPreference(QLatin1String(TasksController::kDimensionKey), value);
            }
        };
        m_board = new TaskGridView(processed, m_controller->members(), std::move(inputs));
        m_contentLayout->addWidget(m_board, 1);
        m_board->show();
        return;
    }
    if (m_board) {
        m_board->hide();
        m_board->deleteLater();
        m_board = nullptr;
    }
    if (m_list) {
        m_list->setTasks(processed, m_controller->members());
        return;
    }
    TaskList::Actions actions;
    actions.open = open;
    actions.changed = changed;
    actions.updateStatus = [controller](Task task, QString status) {
        return TasksController::changeStatusOf(controller, std::move(task), std::move(status));
    };
    m_list = new TaskList(processed, m_controller->members(), m_controller->tree(), actions);
    m_contentLayout->addWidget(m_list, 1);
    m_list->show();
}
