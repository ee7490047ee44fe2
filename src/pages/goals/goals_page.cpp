#include "pages/goals/goals_page.h"

#include "pages/goals/goals_page_parts.h"

#include "services/net/translate_error.h"
#include "state/goals/goals_list_controller.h"
#include "state/strategies/strategy_session_launcher.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/friendly_error_view.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "utils/uri_components.h"
#include "widgets/chat/screen_context_deeplink_button.h"
#include "widgets/common/context_utils.h"
#include "widgets/goals/goal_card.h"
#include "widgets/pagination/paginated_list_view.h"
#include "widgets/strategies/restrategize_launch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr const char* kGoalsAddSeed = "I'd like to add a goal — ";

QColor goalsSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}
QColor goalsAccent(const QWidget* w)
{
    return AppTheme::tokens(w).accentAdapted;
}

// A placeholder goal: two bars (200 × 16 over 140 × 12) in a card.
QWidget* goalsSkeletonRow()
{
    return GoalsPageParts::rowCell(
        new ElegantCard(new SkeletonBlock(
            {SkeletonShape::bar({18, 16, 200, 16}), SkeletonShape::bar({18, 42, 140, 12})},
            SkeletonStyles::shimmer, 70)),
        6);
}

// "Browse library": a text button with a small icon.
QWidget* goalsLibraryButton(const QString& label, std::function<void()> onPressed)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new LineIconView(AppIcons::fileText, 14, goalsAccent));
    row->addWidget(new StyledTextLabel(label, TextStyles::actionLabel, goalsAccent));
    auto* button = new TextActionButton(content, std::move(onPressed));
    button->setAccessibleName(label);
    return button;
}

} // namespace

GoalsPage::GoalsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_search(new TextController({}, this))
{
    setObjectName(QStringLiteral("GoalsPage"));
    GoalsListController* c = m_env.controller.get();
    QPointer<GoalsPage> self(this);
    connect(m_search, &TextController::textChanged, this,
            [this, c] { c->setSearchText(m_search->text()); });
    connect(c, &GoalsListController::changed, this, [this] { refresh(); });
    connect(c, &GoalsListController::strategiesChanged, this, [this] { refreshRows(); });
    connect(c, &GoalsListController::listReset, this, [this] { rebuildList(); });
    connect(c, &GoalsListController::feedback, this,
            [this](GoalsListController::Feedback kind, const QString& message) {
                switch (kind) {
                case GoalsListController::Feedback::deleted:
                    showSuccess(this, QStringLiteral("Deleted"));
                    break;
                case GoalsListController::Feedback::deleteRefused:
                    showError(this, QStringLiteral("Could not delete this goal"));
                    break;
                case GoalsListController::Feedback::deleteFailed:
                    showError(this, QStringLiteral("Could not delete this goal"), message);
                    break;
                }
            });
    connect(m_env.launcher.get(), &StrategySessionLauncher::failed, this,
            [self](const QString& message) {
                if (self) {
                    ContextUtils::safeShowSnackBar(self.data(), message, ToastVariant::error);
                }
            });

    PageIntroCard::Params intro;
    intro.pageId = QStringLiteral("goals");
    intro.eyebrow = QStringLiteral("What are");
    intro.title = QStringLiteral("Goals");
    intro.description = QStringLiteral(
        "The big outcomes you're driving toward. Things you'd tell a co-founder are the "
        "difference between a good and a bad quarter.");
    intro.example = QStringLiteral("\"Win the Coimbatore South seat by April 2026\" or \"Grow "
                                   "recurring revenue to ₹2L/month by December.\"");
    // The list shows its own loading, error and empty rows as it fetches its pages: the body is
    // the content only.
    m_frame = ScreenFrame::install(
        this, {.title = QStringLiteral("Goals"),
               .intro = intro,
               .showBack = true,
               .fullWidth = true,
               .actions = {{.icon = AppIcons::layoutGrid,
                            .accessibleName = QStringLiteral("Strategies"),
                            .onPressed =
                                [this] {
                                    if (m_env.push) {
                                        m_env.push(QStringLiteral("/strategies"));
                                    }
                                },
                            .objectName = QStringLiteral("goalsOpenStrategies")}},
               .states = {.content = [this] { return buildContent(); }}});
    m_frame->states()->showContent();

    m_registrar = std::make_unique<ScreenContextRegistrar>(
        this, m_env.screenContext, m_env.routePath, [self]() -> std::optional<ScreenSnapshot> {
            return self ? self->buildScreenSnapshot() : std::nullopt;
        });
    rebuildList();
    refresh();
    AsyncErrors::detach(c->loadStrategies());
}

GoalsPage::~GoalsPage()
{
    // The list's rows and its fetch reach the controller: the list goes first.
    delete m_list.data();
}

PaginatedListView<Goal>* GoalsPage::list() const
{
    return static_cast<PaginatedListView<Goal>*>(m_list.data());
}

std::optional<ScreenSnapshot>
GoalsPage::buildScreenSnapshot(std::optional<ScreenIntent> intent,
                               std::optional<QString> targetEntityId) const
{
    return m_env.controller->snapshot(intent, std::move(targetEntityId));
}

QWidget* GoalsPage::buildContent()
{
    QPointer<GoalsPage> self(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_controlsSlot = new QWidget;
    m_controlsSlot->setObjectName(QStringLiteral("goalsControlsSlot"));
    auto* controlsLayout = new QVBoxLayout(m_controlsSlot);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    ElegantListControls::Params params;
    params.searchController = m_search;
    params.searchHint = QStringLiteral("Search your goals");
    params.actions = {goalsLibraryButton(QStringLiteral("Browse library"), [self] {
        if (self && self->m_env.push) {
            self->m_env.push(QStringLiteral("/goals/library"));
        }
    })};
    auto* newGoal = new PrimaryButton(QStringLiteral("New goal"), [self] {
        if (self) {
            self->summonAddGoal();
        }
    });
    newGoal->setObjectName(QStringLiteral("goalsNewGoal"));
    newGoal->setHeight(44);
    params.primaryAction = newGoal;
    controlsLayout->addWidget(new ElegantListControls(std::move(params)));
    column->addWidget(m_controlsSlot);

    m_noMatch = new StyledTextLabel(QStringLiteral("Nothing matches your search."),
                                    TextStyles::bodyMedium, goalsSecondary);
    m_noMatch->setObjectName(QStringLiteral("goalsNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setContentsMargins(16, 32, 16, 32);
    column->addWidget(m_noMatch);

    m_listSlot = new QWidget;
    m_listSlot->setObjectName(QStringLiteral("goalsListSlot"));
    auto* listLayout = new QVBoxLayout(m_listSlot);
    listLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_listSlot, 1);

    return body;
}

void GoalsPage::rebuildList()
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    GoalsListController* c = m_env.controller.get();
    m_rowShown.clear();
    QPointer<GoalsPage> self(this);
    PaginatedListView<Goal>::Options options;
    options.fetchPage = [c](PaginationParams params) { return c->fetchPage(params); };
    options.itemBuilder = [self](QWidget*, const Goal& goal, int index) -> QWidget* {
        return self ? self->buildRow(goal, index) : nullptr;
    };
    options.onItemsLoaded = [self](const QList<Goal>& goals) {
        if (self) {
            self->m_env.controller->setLoadedGoals(goals);
        }
    };
    // The list's empty state: the kit's state card with the goals' notice style.
    auto* add = new PrimaryButton(QStringLiteral("Add a goal"), [self] {
        if (self) {
            self->summonAddGoal();
        }
    });
    add->setObjectName(QStringLiteral("goalsAddGoal"));
    auto* browse = new TextActionButton(QStringLiteral("Browse the goal library"),
                                        TextStyles::actionLabel, goalsAccent, [self] {
                                            if (self && self->m_env.push) {
                                                self->m_env.push(QStringLiteral("/goals/library"));
                                            }
                                        });
    browse->setObjectName(QStringLiteral("goalsBrowseLibrary"));
    auto* card = new StateCard(
        {.icon = AppIcons::target,
         .title = QStringLiteral("You haven't declared a goal yet"),
         .message = QStringLiteral("Tell me what you're driving toward and I'll structure it."),
         .buttons = {add, browse}},
        StateCardStyles::goalsNotice);
    card->setObjectName(QStringLiteral("goalsEmptyState"));
    options.common.emptyState = card;
    options.common.errorBuilder = [](const std::exception_ptr& error, std::function<void()> retry) {
        auto* view = new FriendlyErrorView(translateError(error, QStringLiteral("your goals")),
                                           std::move(retry));
        view->setObjectName(QStringLiteral("goalsError"));
        return view;
    };
    options.common.skeletonBuilder = [] { return goalsSkeletonRow(); };
    options.common.skeletonCount = 4;
    options.common.pageSize = GoalsListController::kPageSize;
    options.common.loadMoreThreshold = 0.85;
    auto* list = new PaginatedListView<Goal>(std::move(options));
    list->setObjectName(QStringLiteral("goalsList"));
    list->setProperty("listKey", c->listKey());
    m_list = list;
    m_listSlot->layout()->addWidget(list);
}

void GoalsPage::refresh()
{
    GoalsListController& c = *m_env.controller;
    m_controlsSlot->setVisible(c.controlsVisible());
    const bool noMatch = c.noMatch();
    m_noMatch->setVisible(noMatch);
    // Hidden, not dropped: its pages and scroll position stay for when the search lets rows in.
    m_listSlot->setVisible(!noMatch);
    if (!m_list) {
        return;
    }
    LazyListView* rows = m_list->list();
    const QList<Goal>& items = list()->items();
    const QList<int> built = m_rowShown.keys();
    for (const int index : built) {
        if (index < items.size() && index < rows->rowCount() &&
            m_rowShown.value(index) != c.matchesSearch(items.at(index))) {
            rows->rebuildRow(index);
        }
    }
}

void GoalsPage::refreshRows()
{
    if (!m_list) {
        return;
    }
    LazyListView* rows = m_list->list();
    for (const int index : rows->builtRows()) {
        rows->rebuildRow(index);
    }
}

QWidget* GoalsPage::buildRow(const Goal& goal, int index)
{
    GoalsListController& c = *m_env.controller;
    const bool shown = c.matchesSearch(goal);
    m_rowShown.insert(index, shown);
    if (!shown) {
        auto* hidden = new QWidget;
        hidden->setFixedHeight(0);
        return hidden;
    }
    QPointer<GoalsPage> self(this);
    const QString id = goal.id();
    const QString name = goal.name();
    GoalCard::Data data{.goal = goal,
                        .running = c.runningOf(id),
                        .proposals = c.proposalsOf(id),
                        .names = c.goalNames(),
                        .deleting = c.isDeleting(id)};
    GoalCard::Intents intents;
    intents.strategize = [self, id, name](bool restrategize) {
        if (self) {
            AsyncErrors::detach(self->strategize(id, name, restrategize));
        }
    };
    intents.openStrategy = [self](const QString& strategyId) {
        if (self && self->m_env.push) {
            self->m_env.push(QStringLiteral("/strategies/") +
                             UriComponents::encodePathComponent(strategyId));
        }
    };
    intents.openMenu = [self, id](QWidget* anchor) {
        if (self) {
            self->openGoalMenu(anchor, id);
        }
    };
    return GoalsPageParts::rowCell(new GoalCard(std::move(data), std::move(intents)), 6);
}

void GoalsPage::openGoalMenu(QWidget* anchor, const QString& goalId)
{
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    showElegantPopup(
        anchor,
        {destructivePopupItem(QStringLiteral("delete"), QStringLiteral("Delete"),
                              AppIcons::trash2)},
        this, [this, goalId](const QVariant&) { AsyncErrors::detach(deleteGoal(goalId)); },
        options);
}

QCoro::Task<void> GoalsPage::deleteGoal(QString goalId)
{
    QPointer<GoalsPage> self(this);
    ElegantConfirmOptions options;
    options.body =
        QStringLiteral("I'll remove it from your goals. Strategies that served it are untouched.");
    options.cancelLabel = QStringLiteral("Cancel");
    options.destructive = true;
    auto asking = showElegantConfirm(this, QStringLiteral("Delete this goal?"),
                                     QStringLiteral("Delete"), options);
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!self || confirmed != true) {
        co_return;
    }
    auto deleting = m_env.controller->deleteGoal(std::move(goalId));
    co_await std::move(deleting);
}

QCoro::Task<void> GoalsPage::strategize(QString goalId, QString goalName, bool restrategize)
{
    if (restrategize) {
        auto opening = showRestrategizeDialog(this, m_env.launcher.get(), std::move(goalId),
                                              std::move(goalName));
        (void)co_await std::move(opening);
        co_return;
    }
    // A failure reaches the red bar through the launcher's failed().
    auto opening = m_env.launcher->strategize(std::move(goalId), std::move(goalName));
    (void)co_await std::move(opening);
}

void GoalsPage::summonAddGoal()
{
    QPointer<GoalsPage> self(this);
    ScreenContextDeeplinkButton::summon(
        this, QString::fromUtf8(kGoalsAddSeed),
        [self](ScreenIntent intent, const std::optional<QString>& target) {
            return self ? self->buildScreenSnapshot(intent, target) : std::nullopt;
        });
}
