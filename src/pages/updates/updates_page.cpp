#include "pages/updates/updates_page.h"

#include "pages/reports/report_parts.h"
#include "state/updates/update_rules.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme//app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/clean_update_list_item.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"

#include <QDateTime>
#include <QMarginsF>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString updatesAssetOf(const QString& slug)
{
    return u"assets/icons/"_s + slug + u".svg"_s;
}

QCoro::Task<std::optional<QDate>> pickUpdatesDay(QWidget* context, QDate initial)
{
    const QDateTime first(QDate(2020, 1, 1), QTime(0, 0));
    const QDateTime last(QDate::currentDate(), QTime(0, 0));
    auto picking = showElegantDatePicker(context, first, last, QDateTime(initial, QTime(0, 0)));
    const std::optional<QDateTime> chosen = co_await std::move(picking);
    co_return chosen ? std::optional(chosen->date()) : std::nullopt;
}

// The empty feed for the filters of the load that emptied it; a day's empty feed offers to clear
// the day.
QWidget* updatesEmpty(UpdatesFeedController* controller)
{
    const UpdateRules::EmptyState empty =
        UpdateRules::emptyState(controller->selectedPlatforms(), controller->day());
    ElegantEmptyState::Options options;
    options.icon = AppIcons::newspaper;
    if (empty.iconSlug != u"newspaper"_s) {
        options.iconAsset = updatesAssetOf(empty.iconSlug);
    }
    options.title = empty.title;
    options.message = empty.message;
    if (empty.clearDate) {
        auto* clear = new PrimaryButton(u"Clear date filter"_s, [controller] {
            AsyncErrors::detach(controller->setDay(std::nullopt));
        });
        clear->setObjectName(u"updatesClearDate"_s);
        options.action = clear;
    }
    auto* state = new ElegantEmptyState(options);
    state->setObjectName(u"updatesEmpty"_s);
    QBoxLayout* layout = nullptr;
    QWidget* box = ReportParts::column(&layout, 0, QMargins(24, 48, 24, 24));
    layout->addWidget(state);
    layout->addStretch(1);
    return box;
}

} // namespace

UpdatesPage::UpdatesPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"UpdatesPage"_s);
    if (!m_env.pickDay) {
        m_env.pickDay = pickUpdatesDay;
    }
    m_chipBar = new QWidget;
    m_chipBar->setObjectName(u"updatesChips"_s);
    new WrapLayout(m_chipBar, 8, 8);
    m_chipBar->layout()->setContentsMargins(24, 8, 24, 8);
    m_context = new ContextualListView(m_env.screenContext, contextInputs(), m_chipBar);
    const auto dayTooltip = [this] { return UpdateRules::dayText(m_controller->day()); };
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Latest updates"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"updates"_s,
                 .title = u"Important Developments"_s,
                 .description =
                     u"A running newsfeed of everything moving in your world — what I picked up "
                     "overnight, what's breaking, what your team did."_s,
                 .eyebrow = std::nullopt,
                 .example =
                     u"\"Your opponent held a press conference at 4pm; here's what they said.\""_s,
             },
         .showBack = true,
         .fullWidth = true,
         .actions = {{.icon = AppIcons::calendar,
                      .tooltip = u"Choose a day"_s,
                      .accessibleName = u"Choose a day"_s,
                      .onPressed = [this] { openDayPicker(); },
                      .objectName = u"updatesDay"_s,
                      .currentTooltip = dayTooltip},
                     {.icon = AppIcons::filter,
                      .tooltip = u"Filter by platform"_s,
                      .accessibleName = u"Filter by platform"_s,
                      .onPressed = [this] { openPlatformMenu(); },
                      .objectName = u"updatesFilter"_s}},
         // The chips of the filters stand above every phase; the feed's screen snapshot goes
         // with them.
         .header = m_context,
         .states = {
             .loading = [] { return PageStates::defaultLoading(); },
             .empty = [this] { return updatesEmpty(m_controller.get()); },
             .error = {},
             .content = [this] { return buildContent(); },
         },
         // A pull loads the feed again from its start, over the list and the empty card.
         .onRefresh = [page = QPointer<UpdatesPage>(this)]() -> QCoro::Task<void> {
             if (page) {
                 return page->m_controller->freshLoad();
             }
             return []() -> QCoro::Task<void> { co_return; }();
         }});
    m_states = m_frame->states();
    PhaseSource phases = {
        .phase = [this] { return pagePhaseOf(m_controller->phase()); },
        .errorText = [this] { return m_controller->errorMessage().value_or(QString()); },
        .retry = [this] { AsyncErrors::detach(m_controller->freshLoad()); },
        // Every fresh load passes through loading, so the empty state is built for the filters
        // of the load that emptied it. Shown again, the list keeps its rows and only takes the
        // new ones.
        .contentShown = [this] { fillList(); },
    };
    // The chips, the bar's filter marks and the snapshot follow every change.
    phases.changed = [this] { sync(); };
    m_frame->bind(m_controller.get(), std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(m_controller->freshLoad());
}

UpdatesPage::~UpdatesPage()
{
    m_controller.reset();
}

void UpdatesPage::sync()
{
    fillChips();
    const auto accent = [](bool marked) {
        return marked ? TopBarIconButton::ColorSource([](const QWidget* w) {
            return AppTheme::accentAdapted(w, AppTheme::infoClr(w));
        })
                      : TopBarIconButton::ColorSource();
    };
    if (TopBarIconButton* day = actionButton(u"updatesDay"_s)) {
        day->setIconColor(accent(m_controller->day().has_value()));
    }
    if (TopBarIconButton* filter = actionButton(u"updatesFilter"_s)) {
        filter->setIconColor(accent(!m_controller->selectedPlatforms().isEmpty()));
    }
    m_context->setInputs(contextInputs());
}

TopBarIconButton* UpdatesPage::actionButton(const QString& name) const
{
    for (TopBarIconButton* button : m_frame->actionButtons()) {
        if (button->objectName() == name) {
            return button;
        }
    }
    return nullptr;
}

ContextualListView::Inputs UpdatesPage::contextInputs() const
{
    const QList<int> selected = m_controller->selectedPlatforms();
    ContextualListView::Inputs inputs{
        u"updates.list"_s, u"updates.list"_s, u"Latest updates"_s, u"updates"_s, {}, {}};
    for (const SocialUpdate& update : m_controller->updates()) {
        inputs.items.append(UpdateRules::feedEntity(update));
    }
    inputs.summary = UpdateRules::feedSummary(m_controller->updates().size(), selected);
    return inputs;
}

void UpdatesPage::fillChips()
{
    QLayout* layout = m_chipBar->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<int> selected = m_controller->selectedPlatforms();
    for (int index : selected) {
        const UpdateRules::Platform& platform = UpdateRules::platforms().at(index);
        auto* chip = new ElegantToneChip(platform.label + u"  ×"_s, ChipStyles::reportPicked);
        chip->setObjectName(u"updatesPlatformChip"_s);
        chip->setOnTap([this, index] { AsyncErrors::detach(m_controller->choosePlatform(index)); });
        chip->setAccessibleName(u"Clear "_s + platform.label + u" filter"_s);
        chip->setToolTip(u"Clear "_s + platform.label + u" filter"_s);
        layout->addWidget(chip);
    }
    if (m_controller->day()) {
        const QString text = UpdateRules::dayText(m_controller->day());
        auto* chip = new ElegantToneChip(text + u"  ×"_s, ChipStyles::reportPicked);
        chip->setObjectName(u"updatesDayChip"_s);
        chip->setOnTap([this] { AsyncErrors::detach(m_controller->setDay(std::nullopt)); });
        chip->setAccessibleName(u"Clear "_s + text + u" filter"_s);
        chip->setToolTip(u"Clear "_s + text + u" filter"_s);
        layout->addWidget(chip);
    }
    m_chipBar->setVisible(!selected.isEmpty() || m_controller->day());
}

LazyListView* UpdatesPage::list() const
{
    return m_list;
}

QWidget* UpdatesPage::buildContent()
{
    auto* list = new LazyListView;
    list->setObjectName(u"updatesList"_s);
    list->setPadding(QMarginsF(20, 16, 20, 24));
    list->setBandRule([](double available) { return std::min(available, 800.0); });
    list->setRowBuilder([this](int index) { return buildRow(index); });
    m_list = list;
    m_shownRows = 0;
    m_shownRing = false;
    connect(list, &LazyListView::scrolled, this, &UpdatesPage::onScroll);
    fillList();
    return list;
}

QWidget* UpdatesPage::buildRow(int index)
{
    const QList<SocialUpdate>& updates = m_controller->updates();
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    if (index >= updates.size()) {
        auto* ring = new CircularLoader;
        ring->setObjectName(u"updatesMore"_s);
        ring->setLoaderSize(24);
        layout->addWidget(ring, 0, Qt::AlignHCenter);
        return box;
    }
    const SocialUpdate& update = updates.at(index);
    CleanUpdateListItem::Options options;
    options.title = update.displayTitle();
    options.summary = UpdateRules::rowSummary(update);
    options.platform = update.platformIconSlug();
    options.date = update.formattedDate();
    options.thumbnailUrl = update.imageUrl();
    options.sourceLabel = update.sourceLabel();
    options.score = update.relevanceScore();
    options.reason = update.relevanceReason();
    options.developmentCount = int(update.developmentCount());
    options.isVideo = UpdateRules::isVideo(update);
    options.onTap = [this, update] { openUpdate(update); };
    auto* row = new CleanUpdateListItem(options);
    row->setObjectName(u"updateRow"_s);
    layout->addWidget(row);
    return box;
}

void UpdatesPage::fillList()
{
    if (!m_list) {
        return;
    }
    // Rows already shown stay: a further page only appends (the ring, when it showed, gives way
    // to the first new row).
    const int rows = int(m_controller->updates().size());
    const bool ring = m_controller->isLoadingMore();
    if (rows < m_shownRows) {
        m_list->resetRows(rows + (ring ? 1 : 0));
    } else {
        const int from = m_shownRows;
        const int removed = m_shownRing ? 1 : 0;
        const int inserted = (rows - m_shownRows) + (ring ? 1 : 0);
        if (removed > 0 || inserted > 0) {
            m_list->replaceRows(from, removed, inserted);
        }
    }
    m_shownRows = rows;
    m_shownRing = ring;
}

void UpdatesPage::onScroll(double offset, double maxExtent)
{
    if (maxExtent > 0 && offset >= maxExtent - kLoadMoreDistance) {
        AsyncErrors::detach(m_controller->loadMore());
    }
}

void UpdatesPage::openUpdate(const SocialUpdate& update)
{
    if (!m_env.detailPage || !m_env.pushPage) {
        return;
    }
    m_env.pushPage(this, m_env.detailPage(update));
}

void UpdatesPage::openPlatformMenu()
{
    TopBarIconButton* anchor = actionButton(u"updatesFilter"_s);
    if (!anchor) {
        return;
    }
    QList<ElegantPopupItem> items;
    const QList<int> selected = m_controller->selectedPlatforms();
    for (int i = 0; i < UpdateRules::platforms().size(); ++i) {
        const UpdateRules::Platform& platform = UpdateRules::platforms().at(i);
        ElegantPopupItem item;
        item.value = i;
        item.label = platform.label;
        item.iconAsset = updatesAssetOf(platform.iconSlug);
        item.selected = i == 0 ? selected.isEmpty() : selected.contains(i);
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.multiSelect = true;
    showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) {
            AsyncErrors::detach(m_controller->choosePlatform(value.toInt()));
        },
        options);
}

void UpdatesPage::openDayPicker()
{
    QPointer<UpdatesPage> self(this);
    const QDate initial = m_controller->day().value_or(QDate::currentDate());
    auto picking = [](QPointer<UpdatesPage> page, QDate start) -> QCoro::Task<void> {
        auto asking = page->m_env.pickDay(page, start);
        const std::optional<QDate> day = co_await std::move(asking);
        if (page && day) {
            auto loading = page->m_controller->setDay(*day);
            co_await std::move(loading);
        }
    };
    AsyncErrors::detach(picking(self, initial));
}
