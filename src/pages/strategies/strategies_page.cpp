#include "pages/strategies/strategies_page.h"

#include "services/net/translate_error.h"
#include "state/strategies/strategies_list_controller.h"
#include "state/strategies/strategy_session_launcher.h"
#include "state/strategies/strategy_text.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/friendly_error_view.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "utils/uri_components.h"
#include "widgets/pagination/paginated_list_view.h"
#include "widgets/strategies/restrategize_launch.h"
#include "widgets/strategies/strategy_status_tone.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QColor strategiesSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}
QColor strategiesTertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}
QColor strategiesAccent(const QWidget* w)
{
    return AppTheme::accentAdapted(w, AppTheme::tokens(w).accent);
}

struct StrategyFilterOption {
    QString label;
    std::optional<StrategyStatus> status;
};

const QList<StrategyFilterOption>& strategyFilterOptions()
{
    static const QList<StrategyFilterOption> options{
        {QStringLiteral("Everything"), std::nullopt},
        {QStringLiteral("Running"), StrategyStatus::active},
        {QStringLiteral("Drafts"), StrategyStatus::pending},
        {QStringLiteral("Paused"), StrategyStatus::paused},
        {QStringLiteral("Reached"), StrategyStatus::achieved},
        {QStringLiteral("Stopped"), StrategyStatus::abandoned}};
    return options;
}

QWidget* strategiesSkeletonRow()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    column->addWidget(new SkeletonLine(220, 16, SkeletonStyles::shimmer));
    column->addWidget(new SkeletonLine(0, 12, SkeletonStyles::shimmer));
    column->addWidget(new SkeletonLine(160, 12, SkeletonStyles::shimmer));
    return new ElegantCard(box);
}

} // namespace

StrategiesPage::StrategiesPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_search(new TextController({}, this))
{
    setObjectName(QStringLiteral("StrategiesPage"));
    StrategiesListController* c = m_env.controller.get();
    connect(m_search, &TextController::textChanged, this,
            [this, c] { c->setSearchText(m_search->text()); });
    connect(c, &StrategiesListController::changed, this, [this] { refresh(); });
    connect(c, &StrategiesListController::strategiesLoaded, this, [this] { publishContext(); });
    connect(c, &StrategiesListController::listReset, this, [this] { rebuildList(); });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_controlsSlot = new QWidget;
    m_controlsSlot->setObjectName(QStringLiteral("strategiesControlsSlot"));
    auto* controlsLayout = new QVBoxLayout(m_controlsSlot);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    ElegantListControls::Params params;
    params.searchController = m_search;
    params.searchHint = QStringLiteral("Search your strategies");
    m_controls = new ElegantListControls(std::move(params));
    controlsLayout->addWidget(m_controls);
    column->addWidget(m_controlsSlot);

    m_noMatch = new StyledTextLabel(QStringLiteral("Nothing matches your search."),
                                    TextStyles::bodyMedium, strategiesSecondary);
    m_noMatch->setObjectName(QStringLiteral("strategiesNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setContentsMargins(16, 32, 16, 32);
    column->addWidget(m_noMatch);

    m_listSlot = new QWidget;
    m_listSlot->setObjectName(QStringLiteral("strategiesListSlot"));
    auto* listLayout = new QVBoxLayout(m_listSlot);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_context = new ContextualListView(m_env.screenContext, {}, m_listSlot);
    column->addWidget(m_context, 1);

    ScreenFrame* frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("Strategies"),
         .intro =
             PageIntroCard::Params{
                 .pageId = QStringLiteral("strategies"),
                 .title = QStringLiteral("Strategies"),
                 .description = QStringLiteral("The plays I'm running in pursuit of each Goal — "
                                               "the theory of how we'll actually win."),
                 .eyebrow = QStringLiteral("What are"),
                 .example = QStringLiteral(
                     "\"Win Coimbatore South by maxing out OBC turnout in 3 wards\" or \"Grow "
                     "revenue by upselling existing customers to the Pro tier.\""),
             },
         .showBack = true,
         .fullWidth = true,
         // The list keeps its own loading, error and empty rows: the body is its content.
         .states = {.content = [body] { return body; }}});
    frame->states()->showContent();
    rebuildList();
    publishContext();
    refresh();
}

StrategiesPage::~StrategiesPage()
{
    // The list's rows and its fetch reach the controller: the list goes first.
    delete m_list.data();
}

PaginatedListView<Strategy>* StrategiesPage::list() const
{
    return static_cast<PaginatedListView<Strategy>*>(m_list.data());
}

void StrategiesPage::rebuildList()
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    StrategiesListController* c = m_env.controller.get();
    m_rowShown.clear();
    QPointer<StrategiesPage> self(this);
    PaginatedListView<Strategy>::Options options;
    options.fetchPage = [c](PaginationParams params) { return c->fetchPage(params); };
    options.itemBuilder = [self](QWidget*, const Strategy& strategy, int index) -> QWidget* {
        if (!self) {
            return nullptr;
        }
        const bool shown = self->m_env.controller->matchesSearch(strategy);
        self->m_rowShown.insert(index, shown);
        if (!shown) {
            auto* hidden = new QWidget;
            hidden->setFixedHeight(0);
            return hidden;
        }
        return self->buildRow(strategy);
    };
    options.onItemsLoaded = [self](const QList<Strategy>& strategies) {
        if (self) {
            self->m_env.controller->setLoadedStrategies(strategies);
        }
    };
    // Without a goal the way on is to add one; on a goal, a manager may draft a play for it.
    const std::optional<QString>& goalId = c->goalId();
    const bool forGoal = goalId && !goalId->isEmpty();
    QList<QWidget*> buttons;
    if (!forGoal) {
        auto* goals = new PrimaryButton(QStringLiteral("Go to goals"), [self] {
            if (self && self->m_env.push) {
                self->m_env.push(QStringLiteral("/goals"));
            }
        });
        goals->setObjectName(QStringLiteral("goToGoals"));
        buttons.append(goals);
    } else if (m_env.mayManage) {
        const QString id = *goalId;
        auto* again = new PrimaryButton(QStringLiteral("Restrategize"), [self, id] {
            if (self) {
                AsyncErrors::detach(self->restrategize(id));
            }
        });
        again->setObjectName(QStringLiteral("emptyRestrategize"));
        buttons.append(again);
    }
    auto* empty = new StateCard(
        {.icon = AppIcons::target,
         .title = forGoal ? QStringLiteral("No strategy on this goal yet")
                          : QStringLiteral("No play in motion yet"),
         .message = forGoal ? QStringLiteral("I can draft one — you ratify it; I run it. Tell me "
                                             "anything to focus on, or skip and I'll work from "
                                             "what I know.")
                            : QStringLiteral("Add a goal, then I'll draft a play to hit it. You "
                                             "ratify; I run it."),
         .buttons = buttons},
        StateCardStyles::strategiesEmpty);
    empty->setObjectName(QStringLiteral("strategiesEmptyState"));
    if (auto* title = empty->findChild<QWidget*>(QStringLiteral("stateCardTitle"))) {
        title->setObjectName(QStringLiteral("strategiesEmptyTitle"));
    }
    m_emptyHost = empty;
    options.common.emptyState = m_emptyHost;
    options.common.errorBuilder = [](const std::exception_ptr& error, std::function<void()> retry) {
        auto* view = new FriendlyErrorView(translateError(error, QStringLiteral("your strategies")),
                                           std::move(retry));
        view->setObjectName(QStringLiteral("strategiesError"));
        return view;
    };
    options.common.skeletonBuilder = [] { return strategiesSkeletonRow(); };
    options.common.skeletonCount = 4;
    options.common.pageSize = StrategiesListController::kPageSize;
    options.common.loadMoreThreshold = 0.85;
    auto* list = new PaginatedListView<Strategy>(std::move(options));
    list->setObjectName(QStringLiteral("strategiesList"));
    list->setProperty("listKey", c->listKey());
    m_list = list;
    m_listSlot->layout()->addWidget(list);
}

void StrategiesPage::refresh()
{
    StrategiesListController& c = *m_env.controller;
    m_controlsSlot->setVisible(c.controlsVisible());
    refreshFilter();
    const bool noMatch = c.noMatch();
    m_noMatch->setVisible(noMatch);
    // Hidden, not dropped: its pages and scroll position stay for when the search lets rows in.
    m_context->setVisible(!noMatch);
    if (m_list) {
        LazyListView* rows = m_list->list();
        const QList<Strategy>& items = list()->items();
        const QList<int> built = m_rowShown.keys();
        for (const int index : built) {
            if (index >= items.size() || index >= rows->rowCount()) {
                continue;
            }
            if (m_rowShown.value(index) != c.matchesSearch(items.at(index))) {
                rows->rebuildRow(index);
            }
        }
    }
}

void StrategiesPage::refreshFilter()
{
    StrategiesListController& c = *m_env.controller;
    const QString shown = c.listKey();
    if (shown == m_filterShown) {
        return;
    }
    m_filterShown = shown;
    QPointer<StrategiesPage> self(this);
    ListControlsDropdown status;
    status.label = QStringLiteral("Everything");
    const QList<StrategyFilterOption>& options = strategyFilterOptions();
    for (qsizetype i = 0; i < options.size(); ++i) {
        ElegantPopupItem item;
        item.label = options.at(i).label;
        item.value = int(i);
        item.icon = AppIcons::filter;
        item.selected = options.at(i).status == c.statusFilter();
        if (item.selected) {
            status.label = item.label;
        }
        status.items.append(item);
    }
    status.onSelected = [self](const QVariant& value) {
        const QList<StrategyFilterOption>& all = strategyFilterOptions();
        const int index = value.toInt();
        if (self && index >= 0 && index < all.size()) {
            self->m_env.controller->setStatusFilter(all.at(index).status);
        }
    };
    m_controls->setFilters({status});
}

void StrategiesPage::publishContext()
{
    m_context->setInputs(ContextualListView::inputsFor<Strategy>(
        QStringLiteral("strategies.list"), QStringLiteral("strategies.list"),
        QStringLiteral("Strategies"), QStringLiteral("strategies"),
        m_env.controller->loadedStrategies(),
        [](const Strategy& s) { return JsonObject(StrategiesListController::listItem(s)); },
        [](const QList<Strategy>& all) { return StrategiesListController::listSummary(all); },
        QStringLiteral("No strategies to show.")));
}

QWidget* StrategiesPage::buildRow(const Strategy& strategy)
{
    QPointer<StrategiesPage> self(this);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* name = new StyledTextLabel(
        strategy.name().isEmpty() ? QStringLiteral("(Untitled strategy)") : strategy.name(),
        TextStyles::rowHeading);
    name->setObjectName(QStringLiteral("strategyRowName"));
    top->addWidget(name, 1);
    if (StrategyText::isProposal(strategy)) {
        auto* draft = new ElegantToneChip(QStringLiteral("Draft"), ElegantTone::info);
        draft->setObjectName(QStringLiteral("strategyRowChip"));
        top->addWidget(draft, 0, Qt::AlignTop);
    }
    auto* status = new ElegantToneChip(StrategyText::statusLabel(strategy.status()),
                                       strategyStatusTone(strategy.status()));
    status->setObjectName(QStringLiteral("strategyRowChip"));
    top->addWidget(status, 0, Qt::AlignTop);
    column->addLayout(top);
    const QString narrative = strategy.narrative().trimmed();
    if (!narrative.isEmpty()) {
        column->addWidget(
            new ClampedTextLabel(narrative, TextStyles::cardText, strategiesSecondary, 2));
    }
    auto* counts = new StyledTextLabel(
        StrategyText::pluralise(strategy.goalIds().size(), QStringLiteral("goal"),
                                QStringLiteral("goals")) +
            QStringLiteral(" · ") +
            StrategyText::pluralise(strategy.subjectIds().size(), QStringLiteral("subject"),
                                    QStringLiteral("subjects")),
        TextStyles::caption, strategiesTertiary);
    counts->setObjectName(QStringLiteral("strategyRowCounts"));
    column->addWidget(counts);
    const QString location =
        QStringLiteral("/strategies/") + UriComponents::encodePathComponent(strategy.id());
    auto* button = new TextActionButton(box, [self, location] {
        if (self && self->m_env.push) {
            self->m_env.push(location);
        }
    });
    button->setAccessibleName(strategy.name().isEmpty() ? QStringLiteral("(Untitled strategy)")
                                                        : strategy.name());
    button->setPadding({0, 0, 0, 0});
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->layout()->setAlignment(box, Qt::Alignment());
    auto* card = new ElegantCard(button);
    card->setObjectName(QStringLiteral("strategyRow"));
    auto* cell = new QWidget;
    auto* cellLayout = new QVBoxLayout(cell);
    cellLayout->setContentsMargins(0, 6, 0, 6);
    cellLayout->addWidget(card);
    return cell;
}

QCoro::Task<void> StrategiesPage::restrategize(QString goalId)
{
    auto opening = showRestrategizeDialog(this, m_env.launcher.get(), std::move(goalId));
    (void)co_await std::move(opening);
}
