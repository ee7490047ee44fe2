#include "theme/ui/shell/template_library_scaffold.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/list_controls_dropdown.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/library/template_library_filter.h"
#include "theme/ui/library/template_library_grid.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr double kIconBadgeRadius = 8;
constexpr double kErrorButtonHeight = 44;
constexpr double kErrorButtonRadius = 8;

QColor accent(const QWidget*)
{
    return AppTheme::color(TemplateLibraryScaffold::kAccent);
}

QWidget* column(const QList<QWidget*>& children)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* child : children) {
        layout->addWidget(child);
    }
    return box;
}

QHBoxLayout* rowLayout(QWidget* box)
{
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The library's icon on a rounded square of the accent at 12 %.
QWidget* iconBadge(const AppIcon& icon)
{
    const double inset =
        (TemplateLibraryScaffold::kIconBadgeSize - TemplateLibraryScaffold::kIconSize) / 2;
    auto* badge = new DecoratedTapSurface(
        Qt::Horizontal, QMarginsF(inset, inset, inset, inset), [](const QWidget*) {
            BoxDecoration d;
            d.fill = AppTheme::withOpacity(TemplateLibraryScaffold::kAccent,
                                           TemplateLibraryScaffold::kIconBadgeTint);
            d.radius = CornerRadii::all(kIconBadgeRadius);
            return d;
        });
    badge->box()->addWidget(new LineIconView(icon, TemplateLibraryScaffold::kIconSize, accent));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}
} // namespace

TemplateLibraryScaffold::TemplateLibraryScaffold(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_search(new TextController({}, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(m_search, &TextController::textChanged, this, [this] { refreshContent(); });
    rebuildPage();
}

TemplateLibraryScaffold::~TemplateLibraryScaffold()
{
    // The search field refers to the controller: it goes first.
    delete m_page;
}

void TemplateLibraryScaffold::setParams(Params params)
{
    const bool samePage =
        params.title == m_params.title && params.description == m_params.description &&
        params.introId == m_params.introId && params.searchHint == m_params.searchHint &&
        params.loading == m_params.loading && params.error == m_params.error &&
        (params.entries.count > 0) == (m_params.entries.count > 0);
    m_params = std::move(params);
    if (!samePage || !m_page) {
        rebuildPage();
        return;
    }
    if (m_page->list()) {
        // The refresh the list runs now still ends its own spinner.
        const auto refresh = m_params.onRefresh;
        m_page->list()->setOnRefresh(refresh ? LazyListView::RefreshAction(refresh)
                                             : LazyListView::RefreshAction());
    }
    refreshContent();
}

SetupListPage* TemplateLibraryScaffold::page() const
{
    return m_page.data();
}

ElegantListControls* TemplateLibraryScaffold::controls() const
{
    return m_controls.data();
}

QWidget* TemplateLibraryScaffold::content() const
{
    return m_content.data();
}

QList<int> TemplateLibraryScaffold::filteredEntries() const
{
    return TemplateLibraryFilter::filtered(m_params.entries, m_category, m_search->text());
}

void TemplateLibraryScaffold::rebuildPage()
{
    if (m_page) {
        // Later: this may run inside a callback of the old page (a refresh it is running).
        m_page->hide();
        m_page->deleteLater();
    }
    const bool hasEntries = m_params.entries.count > 0;
    ElegantListControls::Params controlsParams;
    controlsParams.searchController = m_search;
    controlsParams.searchHint = m_params.searchHint;
    controlsParams.filters = {categoryDropdown()};
    auto* controls = new ElegantListControls(controlsParams);

    SetupListPage::Options options;
    options.title = m_params.title;
    options.pageId = m_params.introId;
    options.introTitle = m_params.title;
    options.description = m_params.description;
    options.onRefresh = m_params.onRefresh;
    options.isLoading = m_params.loading;
    options.error = m_params.error;
    options.itemCount = 1;
    options.itemBuilder = [this](QWidget*, int) { return buildContent(); };
    options.skeletonCount = kSkeletonCount;
    options.errorBuilder = [this](const QString& error) { return buildErrorPanel(error); };
    options.controls = controls;
    options.showControls = hasEntries;
    m_page = new SetupListPage(options, this);
    m_controls = m_page->showsControls() ? controls : nullptr;
    layout()->addWidget(m_page);
}

void TemplateLibraryScaffold::refreshContent()
{
    if (m_controls) {
        m_controls->setFilters({categoryDropdown()});
    }
    if (m_page && m_page->list() && !m_params.loading && !m_params.error) {
        m_page->list()->rebuildRow(0);
    }
}

void TemplateLibraryScaffold::chooseCategory(const QVariant& value)
{
    m_category = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    refreshContent();
}

ListControlsDropdown TemplateLibraryScaffold::categoryDropdown() const
{
    ListControlsDropdown dropdown;
    dropdown.label = TemplateLibraryFilter::filterLabel(m_category);
    const auto option = [](QVariant value, QString label, const AppIcon& icon, bool selected) {
        ElegantPopupItem item;
        item.value = std::move(value);
        item.label = std::move(label);
        item.icon = icon;
        item.selected = selected;
        return item;
    };
    dropdown.items.append(
        option(QVariant(), QStringLiteral("All categories"), AppIcons::filter, !m_category));
    for (const QString& key : TemplateLibraryFilter::categoryOrder(m_params.entries)) {
        dropdown.items.append(option(QVariant(key), TemplateLibraryFilter::categoryLabel(key),
                                     AppIcons::hash, m_category == key));
    }
    QPointer<TemplateLibraryScaffold> self(const_cast<TemplateLibraryScaffold*>(this));
    dropdown.onSelected = [self](const QVariant& value) {
        if (self) {
            self->chooseCategory(value);
        }
    };
    return dropdown;
}

QWidget* TemplateLibraryScaffold::buildContent()
{
    QWidget* content = nullptr;
    if (m_params.entries.count == 0) {
        content = buildDefaultEmpty();
    } else if (const QList<int> shown = filteredEntries(); !shown.isEmpty()) {
        content = buildGrid(shown);
    } else {
        content = buildNoMatch();
    }
    m_content = content;
    return content;
}

QWidget* TemplateLibraryScaffold::buildGrid(const QList<int>& shown)
{
    QList<QWidget*> cards;
    cards.reserve(shown.size());
    for (int index : shown) {
        cards.append(buildEntryCard(index));
    }
    auto* grid = new TemplateLibraryGrid(cards);
    grid->setObjectName(QStringLiteral("TemplateLibraryGrid"));
    return grid;
}

QWidget* TemplateLibraryScaffold::buildEntryCard(int index)
{
    const TemplateLibraryEntries& entries = m_params.entries;
    const QString title = entries.titleOf ? entries.titleOf(index) : QString();
    const QString summary = entries.summaryOf ? entries.summaryOf(index).trimmed() : QString();
    const QString category = entries.categoryOf ? entries.categoryOf(index) : QString();

    auto* card = new ElegantCard;
    card->setObjectName(QStringLiteral("TemplateLibraryCard"));
    card->setAccessibleName(title);
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(0);

    auto* top = new QWidget;
    QHBoxLayout* topRow = rowLayout(top);
    topRow->addWidget(iconBadge(m_params.icon), 0, Qt::AlignTop);
    topRow->addWidget(new ScaledGap(0, 12));
    auto* titleLabel = new ClampedTextLabel(title, TextStyles::rowTitle.withSpacing(0.0),
                                            &AppTheme::txtPrimary, 2);
    titleLabel->setObjectName(QStringLiteral("TemplateLibraryCardTitle"));
    topRow->addWidget(titleLabel, 1, Qt::AlignVCenter);
    body->addWidget(top);

    if (!summary.isEmpty()) {
        body->addWidget(new ScaledGap(10));
        auto* summaryLabel =
            new ClampedTextLabel(summary, TextStyles::bodySmall.withSpacing(0.0).withHeight(1.45),
                                 &AppTheme::txtSecondary, 2);
        summaryLabel->setObjectName(QStringLiteral("TemplateLibraryCardSummary"));
        body->addWidget(summaryLabel);
    }
    if (entries.metaLineBuilder) {
        if (QWidget* meta = entries.metaLineBuilder(card, index)) {
            body->addWidget(new ScaledGap(8));
            body->addWidget(meta);
        }
    }
    body->addWidget(new ScaledGap(14));
    // Cards of one row share its height: the spare room goes above the bottom row.
    body->addStretch(1);

    auto* bottom = new QWidget;
    QHBoxLayout* bottomRow = rowLayout(bottom);
    bottomRow->addWidget(
        new ElegantToneChip(TemplateLibraryFilter::categoryLabel(category), ElegantTone::neutral),
        0, Qt::AlignVCenter);
    bottomRow->addStretch(1);
    if (entries.actionBuilder) {
        if (QWidget* action = entries.actionBuilder(card, index)) {
            bottomRow->addWidget(new ScaledGap(0, 12));
            bottomRow->addWidget(action, 0, Qt::AlignVCenter);
        }
    }
    body->addWidget(bottom);

    if (entries.onOpen) {
        QPointer<TemplateLibraryScaffold> self(this);
        card->setOnTap([self, index] {
            if (!self) {
                return;
            }
            // A copy: the host may hand over new entries from inside the callback.
            const auto open = self->m_params.entries.onOpen;
            if (open) {
                open(index);
            }
        });
    }
    return card;
}

QWidget* TemplateLibraryScaffold::buildDefaultEmpty() const
{
    auto* heading = new QWidget;
    QHBoxLayout* headingRow = rowLayout(heading);
    headingRow->addWidget(new LineIconView(m_params.icon, 20, accent), 0, Qt::AlignVCenter);
    headingRow->addWidget(new ScaledGap(0, 12));
    headingRow->addWidget(
        new StyledTextLabel(QStringLiteral("Nothing available right now"),
                            TextStyles::nameTitle.withSpacing(0.0).withHeight(1.35),
                            LabelStyles::primary),
        1, Qt::AlignVCenter);
    auto* card = new ElegantCard(
        column({heading, new ScaledGap(8),
                new StyledTextLabel(
                    QStringLiteral("I couldn't find anything to show. Try again in a moment."),
                    TextStyles::bodySmall.withSpacing(0.0).withHeight(1.45), LabelStyles::muted)}));
    card->setObjectName(QStringLiteral("TemplateLibraryEmpty"));
    card->setAccessibleName(QStringLiteral("Nothing available right now"));
    return card;
}

QWidget* TemplateLibraryScaffold::buildNoMatch()
{
    auto* text = new StyledTextLabel(QStringLiteral("Nothing matches your search or filter."),
                                     TextStyles::bodySmall.withSpacing(0.0).withHeight(1.45),
                                     LabelStyles::muted);
    text->setAlignment(Qt::AlignHCenter);
    auto* box = column({new ScaledGap(32), text, new ScaledGap(16)});
    box->setObjectName(QStringLiteral("TemplateLibraryNoMatch"));
    box->setAccessibleName(text->text());
    return box;
}

QWidget* TemplateLibraryScaffold::buildErrorPanel(const QString& error)
{
    auto* message = new QWidget;
    QHBoxLayout* messageRow = rowLayout(message);
    messageRow->addWidget(new LineIconView(AppIcons::circleExclamationPoint, 20, accent), 0,
                          Qt::AlignTop);
    messageRow->addWidget(new ScaledGap(0, 12));
    auto* text =
        new StyledTextLabel(error, TextStyles::fieldText.withSpacing(0.0), LabelStyles::primary);
    text->setObjectName(QStringLiteral("TemplateLibraryErrorText"));
    messageRow->addWidget(text, 1);

    QPointer<TemplateLibraryScaffold> self(this);
    auto* retryButton = new PrimaryButton(QStringLiteral("Try again"), [self] {
        if (self) {
            auto running = self->retry();
        }
    });
    retryButton->setObjectName(QStringLiteral("TemplateLibraryRetry"));
    retryButton->setHeight(kErrorButtonHeight);
    retryButton->setRadius(CornerRadii::all(kErrorButtonRadius));
    retryButton->setAccessibleName(QStringLiteral("Try again"));

    auto* buttonRow = new QWidget;
    QHBoxLayout* buttons = rowLayout(buttonRow);
    buttons->addWidget(retryButton);
    buttons->addStretch(1);

    auto* card = new ElegantCard(column({message, new ScaledGap(16), buttonRow}));
    card->setObjectName(QStringLiteral("TemplateLibraryError"));
    card->setAccent(accent(nullptr));
    card->setAccessibleName(error);

    auto* panel = new PaddedBox(Qt::Vertical, QMarginsF(16, 16, 16, 16));
    panel->box()->addWidget(card);
    return panel;
}

QCoro::Task<void> TemplateLibraryScaffold::retry()
{
    // One retry at a time; the host's new state replaces this panel anyway.
    const auto refresh = m_params.onRefresh;
    if (m_retrying || !refresh) {
        co_return;
    }
    m_retrying = true;
    QPointer<TemplateLibraryScaffold> self(this);
    try {
        co_await refresh();
    } catch (...) {
        // The host reports its own failure through `error`.
    }
    if (self) {
        self->m_retrying = false;
    }
}
