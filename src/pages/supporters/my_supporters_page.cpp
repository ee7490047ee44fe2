#include "pages/supporters/my_supporters_page.h"

#include "pages/supporters/supporter_page_parts.h"
#include "state/supporters/supporter_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/supporter_colours.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/kit/state_parts.h"
#include "utils/async_errors.h"
#include "widgets/supporters/supporter_widgets.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Whether the two supporters show the same card.
bool sameCard(const EnrichedSupporter& a, const EnrichedSupporter& b)
{
    return a.relationship().id() == b.relationship().id() &&
           a.relationship().status() == b.relationship().status() &&
           a.relationship().supportLevel() == b.relationship().supportLevel() &&
           a.supporter().name() == b.supporter().name() &&
           a.supporter().email() == b.supporter().email() && a.tags() == b.tags();
}

QWidget* statTile(const QString& label, qint64 count, QRgb tone)
{
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("stat-") + label);
    tile->setAccessibleName(label + QLatin1Char(' ') + QString::number(count));
    auto* column = SupporterParts::column(tile, 2);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(SupporterParts::text(
        QString::number(count), TextStyles::avatarLetter.withSize(24),
        [tone](const QWidget*) { return QColor::fromRgba(tone); }, true, Qt::AlignHCenter));
    column->addWidget(SupporterParts::text(label, TextStyles::caption, AppTheme::txtSecondary, true,
                                           Qt::AlignHCenter));
    return SupporterParts::box(tile);
}

} // namespace

MySupportersPageV2::MySupportersPageV2(std::unique_ptr<MySupportersController> controller,
                                       QWidget* parent)
    : QWidget(parent)
    , m_controller(controller.release())
{
    Q_ASSERT(m_controller);
    m_controller->setParent(this);
    setObjectName(QStringLiteral("MySupportersPageV2"));
    m_frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("My Supporters"),
         .intro =
             PageIntroCard::Params{
                 .pageId = QStringLiteral("my-supporters"),
                 .title = QStringLiteral("Supporters"),
                 .description = QStringLiteral("People who've publicly said they back you and let "
                                               "me post on their behalf when you broadcast."),
                 .eyebrow = QStringLiteral("Who are your"),
                 .example =
                     QStringLiteral("the 47 supporters who let you co-post their rally photos."),
             },
         .showBack = true,
         // Shown while the search field has the focus; takes it away.
         .actions = {{.icon = AppIcons::chevronDown,
                      .accessibleName = QStringLiteral("Hide keyboard"),
                      .onPressed =
                          [this] {
                              if (m_search && m_search->editor()) {
                                  m_search->editor()->clearFocus();
                              }
                          },
                      .visible =
                          [this] {
                              return m_search && m_search->editor() &&
                                     m_search->editor()->hasFocus();
                          },
                      .objectName = QStringLiteral("hideKeyboard")}},
         .states = {
             .loading =
                 [] {
                     auto* box = new QWidget;
                     auto* column = SupporterParts::column(box, 12);
                     column->setContentsMargins(16, 16, 16, 16);
                     for (int i = 0; i < 5; ++i) {
                         column->addWidget(new SkeletonLine(0, 92, SkeletonStyles::supporterRow));
                     }
                     column->addStretch(1);
                     return box;
                 },
             .error = retryStateCard({.icon = AppIcons::circleExclamationPoint,
                                      .actionLabel = QStringLiteral("Try Again")},
                                     StateCardStyles::supporterError, SupporterRules::errorMessage),
             .content = [this] { return buildContent(); },
         },
         // A pull loads the supporters again from the first page.
         .onRefresh = [controller =
                           QPointer<MySupportersController>(m_controller)]() -> QCoro::Task<void> {
             if (controller) {
                 return controller->load();
             }
             return []() -> QCoro::Task<void> { co_return; }();
         }});
    m_states = m_frame->states();
    m_states->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(qApp, &QApplication::focusChanged, m_frame, &ScreenFrame::refreshActions);
    PhaseSource phases;
    phases.phase = [this] { return pagePhaseOf(m_controller->phase()); };
    phases.errorText = [this] { return m_controller->error().value_or(QString()); };
    phases.retry = [this] { AsyncErrors::detach(m_controller->load()); };
    phases.contentShown = [this] { updateContent(); };
    m_frame->bind(m_controller, std::move(phases));
    connect(m_controller, &MySupportersController::tagsChanged, this, [this] {
        if (m_sheetBody) {
            if (ElegantRoute* route = ElegantRoute::of(m_sheetBody)) {
                route->pop();
            }
        }
    });
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

MySupportersPageV2::~MySupportersPageV2()
{
    // The focus moves while the page's children go: the bar no longer follows it.
    disconnect(qApp, nullptr, m_frame, nullptr);
}

ElegantTextField* MySupportersPageV2::searchField() const
{
    return m_search;
}

QAbstractScrollArea* MySupportersPageV2::scrollArea() const
{
    return m_view;
}

int MySupportersPageV2::builtCards() const
{
    int built = 0;
    if (m_view) {
        for (const int index : m_view->builtRows()) {
            built += qobject_cast<SupporterCard*>(m_view->rowWidget(index)) ? 1 : 0;
        }
    }
    return built;
}

SupporterCard* MySupportersPageV2::cardAt(int index) const
{
    return m_view ? qobject_cast<SupporterCard*>(m_view->rowWidget(index)) : nullptr;
}

ElegantListControls* MySupportersPageV2::filterControls() const
{
    return m_controls;
}

QWidget* MySupportersPageV2::buildContent()
{
    auto* body = new QWidget;
    auto* column = SupporterParts::column(body, 12);
    column->setContentsMargins(0, 16, 0, 0);
    auto* head = new QWidget;
    auto* headColumn = SupporterParts::column(head, 12);
    headColumn->setContentsMargins(16, 0, 16, 0);
    m_stats = new QWidget;
    new QHBoxLayout(m_stats);
    m_stats->layout()->setContentsMargins(0, 0, 0, 0);
    headColumn->addWidget(m_stats);

    m_search = new ElegantTextField;
    m_search->setObjectName(QStringLiteral("supporterSearch"));
    m_search->setAccessibleName(QStringLiteral("Search supporters"));
    m_search->setHintText(QStringLiteral("Search supporters..."));
    m_search->setPrefix(new LineIconView(AppIcons::search, 18, AppTheme::txtTertiary));
    m_search->setText(m_controller->search());
    connect(m_search, &ElegantTextField::textEdited, this,
            [this](const QString& text) { m_controller->setSearch(text); });
    headColumn->addWidget(m_search);

    m_controls = new ElegantListControls({});
    headColumn->addWidget(m_controls);
    column->addWidget(head);

    m_view = new LazyListView;
    m_view->setObjectName(QStringLiteral("supporterList"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setAutoFillBackground(false);
    m_view->setPadding(QMarginsF(16, 0, 16, 24));
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_view->setRowBuilder([this](int index) { return buildCard(index); });
    column->addWidget(m_view, 1);

    m_empty = new QWidget;
    SupporterParts::column(m_empty)->setContentsMargins(16, 0, 16, 24);
    m_empty->hide();
    column->addWidget(m_empty, 1);

    auto* spinner = new IndeterminateSpinner(20, 2);
    spinner->setColorSource(AppTheme::txtSecondary);
    m_moreSpinner = spinner;
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    m_filterKey.clear();
    m_rows.clear();

    connect(m_view, &LazyListView::scrolled, this, &MySupportersPageV2::onScrolled);
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &MySupportersPageV2::onScrolled);
    return body;
}

void MySupportersPageV2::updateContent()
{
    if (!m_view) {
        return;
    }
    rebuildStats();
    QList<ListControlsDropdown> filters;
    const std::optional<SupportLevel> level = m_controller->level();
    ListControlsDropdown levels;
    levels.label = level ? SupporterRules::levelListLabel(*level) : QStringLiteral("All levels");
    levels.items.append({.value = QStringLiteral("all"),
                         .label = QStringLiteral("All levels"),
                         .selected = !level});
    for (SupportLevel each : {SupportLevel::sensitive, SupportLevel::regular, SupportLevel::full}) {
        levels.items.append({.value = supportLevelWire(each),
                             .label = SupporterRules::levelListLabel(each),
                             .selected = level == each});
    }
    levels.onSelected = [this](const QVariant& value) {
        const QString wire = value.toString();
        m_controller->setLevel(wire == QLatin1String("all")
                                   ? std::nullopt
                                   : std::optional(SupportLevelExtension::fromApiValue(wire)));
    };
    filters.append(levels);
    if (!m_controller->allTags().isEmpty()) {
        ListControlsDropdown tags;
        tags.label = SupporterRules::tagsFilterLabel(m_controller->selectedTags());
        tags.multiSelect = true;
        for (const QString& tag : m_controller->allTags()) {
            tags.items.append({.value = tag,
                               .label = tag,
                               .selected = m_controller->selectedTags().contains(tag)});
        }
        tags.onSelected = [this](const QVariant& value) {
            m_controller->toggleTag(value.toString());
        };
        filters.append(tags);
    }
    m_controls->setFilters(filters);
    m_moreSpinner->setVisible(m_controller->isLoadingMore());
    const QString key = m_controller->search() + QLatin1Char('|') +
                        (level ? supportLevelWire(*level) : QString()) + QLatin1Char('|') +
                        m_controller->selectedTags().join(QLatin1Char(','));
    const bool sameFilters = key == m_filterKey;
    m_filterKey = key;
    rebuildList(sameFilters);
}

void MySupportersPageV2::rebuildStats()
{
    QLayout* layout = m_stats->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const SupporterRules::LevelCounts counts = m_controller->counts();
    auto* row = static_cast<QHBoxLayout*>(layout);
    row->setSpacing(12);
    row->addWidget(statTile(QStringLiteral("Total"), counts.total, SupporterColours::kIndigo), 1);
    row->addWidget(statTile(QStringLiteral("Sensitive"), counts.sensitive,
                            SupporterColours::levelTone(SupportLevel::sensitive)),
                   1);
    row->addWidget(statTile(QStringLiteral("Regular"), counts.regular,
                            SupporterColours::levelTone(SupportLevel::regular)),
                   1);
    if (counts.full > 0) {
        row->addWidget(statTile(QStringLiteral("Full"), counts.full,
                                SupporterColours::levelTone(SupportLevel::full)),
                       1);
    }
}

QStringList MySupportersPageV2::statTexts() const
{
    QStringList texts;
    if (!m_stats) {
        return texts;
    }
    // The tiles of the row shown: those replaced were hidden on purpose until they are deleted.
    for (const QWidget* tile : m_stats->findChildren<QWidget*>()) {
        const QWidget* box = tile->parentWidget();
        const bool replaced =
            box && box->testAttribute(Qt::WA_WState_ExplicitShowHide) && box->isHidden();
        if (tile->objectName().startsWith(QLatin1String("stat-")) && !replaced) {
            texts.append(tile->accessibleName());
        }
    }
    return texts;
}

void MySupportersPageV2::rebuildList(bool sameFilters)
{
    const QList<EnrichedSupporter>& shown = m_controller->shown();
    QLayout* emptyLayout = m_empty->layout();
    while (QLayoutItem* item = emptyLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (shown.isEmpty()) {
        const bool searching = !m_controller->search().isEmpty();
        emptyLayout->addWidget(new ElegantEmptyState(
            {.icon = AppIcons::users,
             .title = searching ? QStringLiteral("No supporters found")
                                : QStringLiteral("No supporters yet"),
             .message = searching
                            ? QStringLiteral("Try adjusting your search.")
                            : QStringLiteral("Share your Keld Card to recruit supporters.")}));
        static_cast<QVBoxLayout*>(emptyLayout)->addStretch(1);
    }
    m_empty->setVisible(shown.isEmpty());
    m_view->setVisible(!shown.isEmpty());
    if (!sameFilters) {
        // Another search or filter: the list starts over at its top.
        m_rows = shown;
        m_view->resetRows(int(m_rows.size()));
        onScrolled();
        return;
    }
    // A further page or a changed supporter: only the rows between the unchanged start and end
    // are built again, and the scroll offset stays.
    qsizetype head = 0;
    const qsizetype shorter = std::min(shown.size(), m_rows.size());
    while (head < shorter && sameCard(shown[head], m_rows[head])) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < shorter - head &&
           sameCard(shown[shown.size() - 1 - tail], m_rows[m_rows.size() - 1 - tail])) {
        ++tail;
    }
    const qsizetype removed = m_rows.size() - head - tail;
    const qsizetype inserted = shown.size() - head - tail;
    m_rows = shown;
    if (removed > 0 || inserted > 0) {
        m_view->replaceRows(int(head), int(removed), int(inserted));
    }
    onScrolled();
}

QWidget* MySupportersPageV2::buildCard(int index)
{
    if (index < 0 || index >= m_rows.size()) {
        return nullptr;
    }
    auto* card = new SupporterCard(m_rows.at(index),
                                   [this, index] { AsyncErrors::detach(openDetail(index)); });
    // The gap to the next card lies in the card's bottom margin, outside what it paints.
    card->setContentsMargins(0, 0, 0, ZoomScope::pxi(m_view, kCardGap));
    return card;
}

void MySupportersPageV2::onScrolled()
{
    if (!m_view || m_rows.isEmpty()) {
        return;
    }
    QScrollBar* bar = m_view->verticalScrollBar();
    if (bar->value() >= bar->maximum() - kNearEnd) {
        AsyncErrors::detach(m_controller->loadMore());
    }
}

QCoro::Task<void> MySupportersPageV2::openDetail(int index)
{
    if (index < 0 || index >= m_controller->shown().size()) {
        co_return;
    }
    const EnrichedSupporter supporter = m_controller->shown().at(index);
    QPointer self(this);
    auto showing = showElegantDraggableSheetValue(
        this,
        [self, supporter](QWidget*, ElegantSheetScrollLink*) -> QWidget* {
            auto* body = new SupporterDetailBody(
                supporter, self && self->m_controller->canManage(),
                {.addTag =
                     [self, supporter] {
                         if (self) {
                             AsyncErrors::detach(self->askForTag(supporter));
                         }
                     },
                 .removeTag =
                     [self, supporter](const QString& tag) {
                         if (self) {
                             AsyncErrors::detach(self->m_controller->removeTag(
                                 supporter.relationship().supporterId(), tag));
                         }
                     }});
            if (self) {
                self->m_sheetBody = body;
            }
            return body;
        },
        {.initialSize = 0.5, .maxSize = 0.8, .minSize = 0.3});
    (void)co_await std::move(showing);
}

QCoro::Task<void> MySupportersPageV2::askForTag(EnrichedSupporter supporter)
{
    QPointer self(this);
    auto typed = std::make_shared<QString>();
    auto* body = new AddTagBody(m_controller->allTags(), supporter.tags(),
                                [typed](const QString& text) { *typed = text; });
    auto asking = showElegantConfirm(this, QStringLiteral("Add Tag"), QStringLiteral("Add"),
                                     {.bodyWidget = body});
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != true) {
        co_return;
    }
    const QString tag = typed->trimmed();
    if (tag.isEmpty()) {
        co_return;
    }
    auto adding = self->m_controller->addTag(supporter.relationship().supporterId(), tag);
    co_await std::move(adding);
}
