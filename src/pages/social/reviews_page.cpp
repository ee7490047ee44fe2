#include "pages/social/reviews_page.h"

#include "pages/social/review_parts.h"
#include "state/social/review_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/provider_icons.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/list_controls_dropdown.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "utils/async_errors.h"
#include "widgets/social/social_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The rating tile: "<n>★" on its tone at 12 %.
class ReviewStarTile final : public QWidget {
public:
    ReviewStarTile(QString text, QColor tone)
        : m_text(std::move(text))
        , m_tone(std::move(tone))
    {
        setFixedSize(36, 36);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(true);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_tone;
        fill.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        painter.setPen(m_tone);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_tone;
};

QWidget* reviewsProviderGlyph(const QString& provider)
{
    if (provider == u"google_business_profile") {
        return new AssetIconView(u"assets/icons/google.svg"_s, 18, AppTheme::txtSecondary);
    }
    return new LineIconView(AppIcons::star, 18, AppTheme::txtSecondary);
}

// A placeholder row of the list: the shared shimmering list row, 120 high with padding 16, the
// avatar disc and three text bars under the title bar.
QWidget* reviewsShimmerRow()
{
    auto* row = new ShimmerListItem(120, QMarginsF(16, 16, 16, 16), true, 3);
    row->setObjectName(u"ReviewShimmerRow"_s);
    return row;
}

QWidget* reviewsSpaced(QWidget* child, int above, int below)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, above, 0, below);
    layout->addWidget(child);
    return box;
}

// The list of every phase: `count` rows from `build`, padded as the reviews' rows are.
LazyListView* reviewsRows(int count, std::function<QWidget*(int)> build)
{
    auto* list = new LazyListView;
    list->setObjectName(u"reviewsList"_s);
    list->setPadding(QMarginsF(16, 8, 16, 24));
    list->setRowBuilder(std::move(build));
    if (count > 0) {
        list->resetRows(count);
    }
    return list;
}

} // namespace

ReviewsPage::ReviewsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"ReviewsPage"_s);
    m_filterSlot = new QWidget;
    auto* filterLayout = new QVBoxLayout(m_filterSlot);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    m_snapshot = new ContextualListView(m_env.screenContext, snapshotInputs(), m_filterSlot);
    ReviewsListController* controller = m_controller.get();
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Reviews"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"reviews"_s,
                 .title = u"Saying"_s,
                 .description =
                     u"Every review that landed on your Google listing, App Store page, or Play "
                     u"Store page \u2014 and the replies I have drafted for you."_s,
                 .eyebrow = u"What are people"_s,
                 .example = u"a 2-star review on your Rozazuroda Branch mentioning slow service "
                            u"this Sunday."_s,
             },
         .showBack = true,
         .actions = {{.icon = AppIcons::refreshCw,
                      .tooltip = u"Reload"_s,
                      .accessibleName = u"Reload"_s,
                      .onPressed = [controller] { AsyncErrors::detach(controller->reload()); },
                      .enabled = [controller] { return !controller->isLoading(); },
                      .objectName = u"reviewsReload"_s}},
         // The filters stand above every phase; the list's screen snapshot goes with them.
         .header = m_snapshot,
         .states = {
             .loading =
                 [] {
                     return reviewsRows(
                         3, [](int) { return reviewsSpaced(reviewsShimmerRow(), 0, 8); });
                 },
             .empty =
                 [controller] {
                     const auto [title, message] =
                         ReviewRules::emptyState(controller->stateFilter());
                     return reviewsRows(1, [title = title, message = message](int) {
                         return new ElegantEmptyState(
                             {.icon = AppIcons::star, .title = title, .message = message});
                     });
                 },
             .error = {},
             .content = [this] { return buildList(); },
         }});
    PhaseSource phases = {
        .phase =
            [controller] {
                using Phase = PageStates::Phase;
                // The first page loading, then no review under the filters, then the list.
                return controller->isLoading()           ? Phase::loading
                       : controller->reviews().isEmpty() ? Phase::empty
                                                         : Phase::content;
            },
        .contentShown = [this] { fillList(); },
        // The filters and the snapshot follow every change.
        .changed = [this] { sync(); },
    };
    m_frame->bind(controller, std::move(phases));
    m_frame->refresh();
}

ReviewsPage::~ReviewsPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

LazyListView* ReviewsPage::list() const
{
    return m_list;
}

void ReviewsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_opened) {
        return;
    }
    m_opened = true;
    QPointer<ReviewsPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->m_controller->open();
        }
    });
}

QString ReviewsPage::locationOf(const Review& review)
{
    return u"/reviews/"_s + review.provider + u'/' +
           QString::fromLatin1(QUrl::toPercentEncoding(review.reviewId));
}

void ReviewsPage::openReview(const Review& review)
{
    if (m_env.open) {
        m_env.open(locationOf(review));
    }
}

ContextualListView::Inputs ReviewsPage::snapshotInputs() const
{
    ContextualListView::Inputs inputs;
    inputs.source = u"reviews.list"_s;
    inputs.moduleId = u"reviews.list"_s;
    inputs.title = u"Reviews"_s;
    inputs.envelopeKey = u"reviews"_s;
    for (const Review& review : m_controller->reviews()) {
        inputs.items.append(JsonObject(ReviewRules::listEntity(review)));
    }
    inputs.summary = ReviewRules::listSummary(m_controller->reviews());
    return inputs;
}

void ReviewsPage::sync()
{
    QLayout* slot = m_filterSlot->layout();
    while (QLayoutItem* item = slot->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    slot->addWidget(buildFilters());
    m_snapshot->setInputs(snapshotInputs());
}

LazyListView* ReviewsPage::buildList()
{
    m_list = reviewsRows(0, [this](int index) { return buildRow(index); });
    m_shownRows = 0;
    connect(m_list, &LazyListView::scrolled, m_controller.get(), &ReviewsListController::scrolled);
    return m_list;
}

void ReviewsPage::fillList()
{
    if (!m_list) {
        return;
    }
    const int loaded = int(m_controller->reviews().size());
    const int rows = loaded + (m_controller->isLoadingMore() ? 1 : 0);
    // Appended pages keep the rows above; anything else starts over.
    if (m_shownRows > 0 && m_shownRows <= rows && m_list->rowCount() > 0) {
        const int kept = std::min(m_list->rowCount(), loaded);
        m_list->replaceRows(kept, m_list->rowCount() - kept, rows - kept);
    } else {
        m_list->resetRows(rows);
    }
    m_shownRows = loaded;
}

QWidget* ReviewsPage::buildFilters()
{
    ReviewsListController* controller = m_controller.get();
    ListControlsDropdown state;
    state.label = ReviewRules::stateLabel(controller->stateFilter());
    for (const auto& [key, label] : ReviewRules::stateOptions()) {
        state.items.append({.value = key,
                            .label = label,
                            .icon = AppIcons::filter,
                            .selected = key == controller->stateFilter()});
    }
    state.onSelected = [controller](const QVariant& value) {
        if (value.isValid()) {
            controller->setStateFilter(value.toString());
        }
    };
    ListControlsDropdown provider;
    provider.label = ReviewRules::providerFilterLabel(controller->providerFilter());
    provider.items.append({.value = QVariant(),
                           .label = u"All providers"_s,
                           .icon = AppIcons::star,
                           .selected = !controller->providerFilter()});
    for (const auto& [key, label] : ReviewRules::providerOptions()) {
        ElegantPopupItem item{
            .value = key, .label = label, .selected = controller->providerFilter() == key};
        if (key == u"google_business_profile") {
            item.iconAsset = assetResourcePath(u"assets/icons/google.svg"_s);
        } else {
            item.icon = AppIcons::star;
        }
        provider.items.append(item);
    }
    provider.onSelected = [controller](const QVariant& value) {
        controller->setProviderFilter(value.isValid() ? std::optional(value.toString())
                                                      : std::nullopt);
    };
    ListControlsDropdown rating;
    rating.label = ReviewRules::ratingFilterLabel(controller->ratingFilter());
    rating.items.append({.value = QVariant(),
                         .label = u"Any rating"_s,
                         .icon = AppIcons::star,
                         .selected = !controller->ratingFilter()});
    for (int n = 5; n >= 1; --n) {
        rating.items.append({.value = n,
                             .label = u"%1-star"_s.arg(n),
                             .icon = AppIcons::star,
                             .selected = controller->ratingFilter() == n});
    }
    rating.onSelected = [controller](const QVariant& value) {
        controller->setRatingFilter(value.isValid() ? std::optional(value.toInt()) : std::nullopt);
    };
    ElegantListControls::Params params;
    params.filters = {state, provider, rating};
    return new ElegantListControls(std::move(params));
}

QWidget* ReviewsPage::buildRow(int index)
{
    const QList<Review>& reviews = m_controller->reviews();
    // The row after the loaded ones stands for the next page while it loads.
    if (index >= reviews.size()) {
        return reviewsSpaced(reviewsShimmerRow(), 8, 8);
    }
    const Review review = reviews.at(index);
    auto* card = new SocialCardSurface(6);
    card->setObjectName(u"ReviewRow"_s);
    const QString title = ReviewRules::rowTitle(review);
    card->setAccessibleName(title);
    auto* row = new QHBoxLayout(card);
    card->setPadding(QMarginsF(12, 12, 12, 12));
    row->setSpacing(12);
    row->addWidget(new ReviewStarTile(ReviewRules::starTileText(review.rating),
                                      elegantToneColor(ReviewParts::tone(
                                          ReviewRules::starTileTone(review.rating)))),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(SocialParts::text(title, TextStyles::titleMediumStrong.withHeight(1.3),
                                       AppTheme::txtPrimary, true));
    auto* excerpt = SocialParts::text(ReviewRules::excerpt(review.body), TextStyles::cardText,
                                      AppTheme::txtSecondary, true);
    excerpt->setObjectName(u"reviewExcerpt"_s);
    texts->addWidget(excerpt);
    const QString subtitle = ReviewRules::rowSubtitle(review);
    if (!subtitle.isEmpty()) {
        texts->addWidget(
            SocialParts::text(subtitle, TextStyles::caption, AppTheme::txtTertiary, true));
    }
    row->addLayout(texts, 1);
    auto* side = new QVBoxLayout;
    side->setSpacing(8);
    side->addWidget(reviewsProviderGlyph(review.provider), 0, Qt::AlignRight);
    if (const auto chip = ReviewRules::rowChip(review)) {
        side->addWidget(new ElegantToneChip(chip->first, ReviewParts::tone(chip->second)), 0,
                        Qt::AlignRight);
    }
    side->addStretch(1);
    row->addLayout(side);
    QPointer<ReviewsPage> self(this);
    card->setOnTap([self, review] {
        if (self) {
            self->openReview(review);
        }
    });
    return reviewsSpaced(card, 0, 8);
}
