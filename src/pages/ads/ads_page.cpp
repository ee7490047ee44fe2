#include "pages/ads/ads_page.h"

#include "models/money_format.h"
#include "pages/ads/ads_dialogs.h"
#include "pages/ads/ads_parts.h"
#include "state/ads_view_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/list_controls_dropdown.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/elegant_table/elegant_table.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/screen_layout.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/external_link_policy.h"
#include "widgets/ads/rejection_indicator.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

using AdsColumn = AdsRules::Column;

StyledTextLabel* pageText(const QString& value, const TextStyle& style,
                          StyledTextLabel::ColorSource colour = AppTheme::txtPrimary,
                          bool wrap = true)
{
    auto* label = new StyledTextLabel(value, style, std::move(colour));
    label->setWordWrap(wrap);
    return label;
}

QWidget* pageColumn(QVBoxLayout** layout, int spacing)
{
    auto* widget = new QWidget;
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

QWidget* pageCard(QWidget* child, const char* name)
{
    auto* c = new ElegantCard(child);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A figure of the campaign, or a muted dash while it is dormant.
void pageShowMetric(StyledTextLabel* label, const AdCampaignMetrics& campaign, const QString& value,
                    StyledTextLabel::ColorSource colour)
{
    const bool dormant = AdsRules::isDormant(campaign);
    label->setText(dormant ? u"\u2014"_s : value);
    label->setColorSource(dormant ? AdsParts::muted() : std::move(colour));
}

// A text cut to one line shows its whole text on hover: the label, which otherwise lets the
// pointer through to the row, takes the hover (a press still reaches the row).
void pageShowWholeOnHover(ClampedTextLabel* label, const QString& whole)
{
    label->setToolTip(whole);
    if (!whole.isEmpty() && !DelayedTooltip::of(label)) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        DelayedTooltip::install(label, 500);
    }
}

// The account of the campaign with its full text as the tooltip, or a muted dash.
void pageShowAccount(ClampedTextLabel* label, const AdCampaignMetrics& campaign)
{
    const QString account = AdsRules::accountText(campaign);
    label->setText(account.isEmpty() ? u"\u2014"_s : account);
    label->setColorSource(account.isEmpty() ? AdsParts::muted() : AppTheme::txtPrimary);
    pageShowWholeOnHover(label, account);
}

// The campaign cell: the name over its chips (the status, or "Locked" for a locked account,
// and the platform's rejection mark). A cell shows another campaign in place: the table reuses
// it for the row that takes its place after a sort.
class AdsCampaignCell final : public QWidget {
public:
    explicit AdsCampaignCell(const AdCampaignMetrics& campaign)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        m_name = new ClampedTextLabel(QString(), TextStyles::cardText.withWeight(500),
                                      AppTheme::txtPrimary, 1);
        column->addWidget(m_name);
        m_chips = new QWidget;
        m_chipRow = new QHBoxLayout(m_chips);
        m_chipRow->setContentsMargins(0, 0, 0, 0);
        m_chipRow->setSpacing(6);
        m_chip = new ElegantToneChip(QString());
        // In a narrow column the chip keeps one line and cuts it with an ellipsis; its whole
        // label shows on hover.
        m_chip->labelWidget()->setWordWrap(false);
        m_chipRow->addWidget(m_chip);
        m_chipRow->addStretch(1);
        column->addWidget(m_chips);
        showCampaign(campaign);
    }

    void showCampaign(const AdCampaignMetrics& c)
    {
        m_name->setText(c.name.isEmpty() ? u"(untitled)"_s : c.name);
        pageShowWholeOnHover(m_name, c.name);
        const bool locked = c.accountLocked.value_or(false);
        if (locked) {
            m_chip->setLabel(u"Locked"_s);
            m_chip->setTone(ElegantTone::critical);
            m_chip->setObjectName(u"adsLockedChip"_s);
            m_chip->setToolTip(AdsRules::lockReason(c));
            if (!DelayedTooltip::of(m_chip)) {
                DelayedTooltip::install(m_chip, 400);
            }
        } else if (c.status) {
            m_chip->setLabel(AdsRules::statusLabel(*c.status));
            m_chip->setTone(AdsParts::toneOf(AdsRules::statusTone(*c.status)));
            m_chip->setObjectName(u"adsStatusChip"_s);
            m_chip->setToolTip(m_chip->label());
            if (!DelayedTooltip::of(m_chip)) {
                DelayedTooltip::install(m_chip, 400);
            }
        }
        const bool chips = locked || c.status;
        if (!chips) {
            m_chip->setObjectName(QString());
        }
        m_chips->setVisible(chips);
        if (m_rejection) {
            m_rejection->hide();
            m_rejection->setParent(nullptr);
            m_rejection->deleteLater();
            m_rejection = nullptr;
        }
        if (chips && c.rejection) {
            m_rejection = new RejectionIndicator(*c.rejection);
            m_chipRow->insertWidget(1, m_rejection);
        }
    }

private:
    ClampedTextLabel* m_name = nullptr;
    QWidget* m_chips = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    ElegantToneChip* m_chip = nullptr;
    QPointer<RejectionIndicator> m_rejection;
};

// The loading placeholder's shapes, in the ads pages' faint blocks: the range row (its label
// centred by three segments), a card's three lines 10 apart, and a table row (the name at the
// left, a figure at the right).
const QList<SkeletonShape> kAdsSkeletonRange{
    SkeletonShape::bar({0, 8, 70, 12}), SkeletonShape::bar({78, 0, 44, 28}),
    SkeletonShape::bar({130, 0, 44, 28}), SkeletonShape::bar({182, 0, 44, 28})};
const QList<SkeletonShape> kAdsSkeletonLines{SkeletonShape::bar({0, 0, 140, 12}),
                                             SkeletonShape::bar({0, 22, 0, 12}),
                                             SkeletonShape::bar({0, 44, 320, 12})};
const QList<SkeletonShape> kAdsSkeletonRow{
    SkeletonShape::bar({0, 0, 220, 14}),
    SkeletonShape::bar({0, 0, 80, 14}).anchoredTo(SkeletonShape::Anchor::right)};

const QList<std::pair<AdsTimeRange, QString>>& adsRanges()
{
    static const QList<std::pair<AdsTimeRange, QString>> list{{AdsTimeRange::last7Days, u"7d"_s},
                                                              {AdsTimeRange::last30Days, u"30d"_s},
                                                              {AdsTimeRange::last90Days, u"90d"_s}};
    return list;
}

} // namespace

AdsPage::AdsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"AdsPage"_s);
    AdsPageController* controller = m_controller.get();
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Ads"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"ads"_s,
                 .title = u"Ad spend"_s,
                 .description =
                     u"What you're spending on Meta, Google, LinkedIn ads \u2014 and what each "
                     u"rupee is buying you."_s,
                 .eyebrow = u"What is your"_s,
                 .example = u"your Meta Ads on the \"vote for change\" creative are getting "
                            u"\u20B94 per click in Coimbatore South."_s,
             },
         .showBack = true,
         .scrollable = true,
         .actions = {{.icon = AppIcons::refreshCw,
                      .tooltip = u"Reload"_s,
                      .accessibleName = u"Reload"_s,
                      .onPressed = [controller] { AsyncErrors::detach(controller->reload()); },
                      .enabled = [controller] { return !controller->isLoading(); },
                      .objectName = u"adsReload"_s}},
         // The assistant's snapshot of the campaigns, around the body.
         .wrapBody =
             [this](QWidget* body) {
                 m_snapshot = new ContextualListView(m_env.screenContext, snapshotInputs(), body);
                 return m_snapshot;
             },
         .states = {
             .loading =
                 [] {
                     QList<Kit::Item> rows;
                     for (int i = 0; i < 5; ++i) {
                         if (i > 0) {
                             rows.append(new ElegantDivider);
                         }
                         rows.append(
                             new SkeletonBlock(kAdsSkeletonRow, SkeletonStyles::tertiaryFaint, 14));
                     }
                     QWidget* box = Kit::column(
                         {.spacing = 16},
                         {new SkeletonBlock(kAdsSkeletonRange, SkeletonStyles::tertiaryFaint, 28),
                          pageCard(new SkeletonBlock(kAdsSkeletonLines,
                                                     SkeletonStyles::tertiaryFaint, 56),
                                   "adsSkeletonCard"),
                          pageCard(new SkeletonBlock(kAdsSkeletonLines,
                                                     SkeletonStyles::tertiaryFaint, 56),
                                   "adsSkeletonCard"),
                          AdsParts::block(0, 40),
                          pageCard(Kit::column({.spacing = 12}, rows), "adsSkeletonTable"),
                          Kit::stretch()});
                     box->setObjectName(u"adsSkeleton"_s);
                     return box;
                 },
             .content = [this] { return buildBody(); },
         }});
    m_states = m_frame->states();
    connect(controller, &AdsPageController::changed, this, &AdsPage::syncSnapshot);
    PhaseSource phases;
    phases.phase = [controller] {
        return controller->phase() == AdsPageController::Phase::firstLoad
                   ? PageStates::Phase::loading
                   : PageStates::Phase::content;
    };
    // A body built just now shows the data it was built from; one shown already is updated in
    // place.
    phases.contentShown = [this] {
        if (m_bodyFresh) {
            m_bodyFresh = false;
        } else {
            updateBody();
        }
    };
    m_frame->bind(controller, std::move(phases));
    syncSnapshot();
    m_frame->refresh();
}

AdsPage::~AdsPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

void AdsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_opened) {
        return;
    }
    m_opened = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { AsyncErrors::detach(m_controller->open()); });
}

void AdsPage::syncSnapshot()
{
    // The snapshot lists every campaign: a new sort or filter leaves it as it is.
    const QList<AdCampaignMetrics> all = m_controller->allCampaigns();
    if (!m_snapshotOf.isSharedWith(all) || m_snapshotOf.isEmpty() != all.isEmpty()) {
        m_snapshotOf = all;
        m_snapshot->setInputs(snapshotInputs());
    }
}

namespace {
// Puts `next` where `old` stands; the old part is hidden at once and deleted later (it may hold
// the control whose press got here).
void replacePart(QVBoxLayout* layout, QWidget* old, QWidget* next)
{
    const int at = layout->indexOf(old);
    if (at < 0) {
        delete next;
        return;
    }
    layout->insertWidget(at, next);
    layout->removeWidget(old);
    old->hide();
    old->deleteLater();
    next->show();
}
} // namespace

void AdsPage::updateBody()
{
    const HeadInputs head = headInputs();
    if (m_head && !(head == m_headShown)) {
        QWidget* next = buildHead();
        replacePart(m_bodyLayout, m_head, next);
        m_head = next;
    }
    if (m_filter) {
        m_filter->setFilters({filterDropdown()});
    }
    if (m_campaigns) {
        const QList<AdCampaignMetrics> rows = m_controller->rows();
        const SectionInputs section{m_controller->selectedPlatforms(), m_controller->canManage(),
                                    m_controller->isRefreshing(), !rows.isEmpty()};
        if (m_table && section == m_sectionShown) {
            static_cast<ElegantTable<AdCampaignMetrics>*>(m_table.data())
                ->setRows(rows, tableSort());
            return;
        }
        QWidget* next = buildCampaigns();
        replacePart(m_bodyLayout, m_campaigns, next);
        m_campaigns = next;
    }
}

AdsPage::HeadInputs AdsPage::headInputs() const
{
    return {m_controller->error(),           m_controller->range(),
            m_controller->isRefreshing(),    m_controller->observations(),
            m_controller->recommendations(), m_controller->allCampaigns().isEmpty()};
}

ContextualListView::Inputs AdsPage::snapshotInputs() const
{
    // Serialised only when the assistant asks: two thousand campaigns would cost every open.
    return ContextualListView::lazyInputsFor<AdCampaignMetrics>(
        u"ads.list"_s, u"ads.list"_s, u"Ad campaigns"_s, u"campaigns"_s,
        m_controller->allCampaigns(), AdsRules::snapshotItem, AdsRules::snapshotSummary,
        AdsRules::emptySnapshotSummary());
}

QWidget* AdsPage::buildBody()
{
    QVBoxLayout* layout = nullptr;
    QWidget* body = pageColumn(&layout, 20);
    body->setObjectName(u"adsBody"_s);
    m_body = body;
    m_bodyFresh = true;
    m_bodyLayout = layout;
    m_head = buildHead();
    layout->addWidget(m_head);
    auto* filter = buildFilter();
    m_filter = filter;
    layout->addWidget(filter);
    m_campaigns = buildCampaigns();
    layout->addWidget(m_campaigns);
    layout->addStretch(1);
    return body;
}

QWidget* AdsPage::buildHead()
{
    m_headShown = headInputs();
    QVBoxLayout* layout = nullptr;
    QWidget* head = pageColumn(&layout, 20);
    if (const auto& error = m_headShown.error) {
        // The load's failure: the design system's card with an accent border, the alert glyph
        // and the text.
        auto* banner = new ElegantCard;
        banner->setObjectName(u"adsErrorBanner"_s);
        banner->setAccent(AppTheme::tokens(banner).accent);
        banner->setChild(
            Kit::row({.spacing = 10},
                     {new LineIconView(AppIcons::triangleExclamationPoint, 16,
                                       [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
                      Kit::stretched(new StyledTextLabel(*error, TextStyles::cardText,
                                                         AppTheme::txtPrimary))}));
        layout->addWidget(banner);
    }
    layout->addWidget(buildRange());
    if (QWidget* synthesis = buildSynthesis()) {
        layout->addWidget(synthesis);
    }
    return head;
}

QWidget* AdsPage::buildRange()
{
    auto* row = new QWidget;
    row->setObjectName(u"adsRange"_s);
    QBoxLayout* layout = Kit::fillRow(row, {.spacing = 12}, {});
    layout->addWidget(
        pageText(u"Looking at"_s, TextStyles::cardText, AppTheme::txtSecondary, false), 0,
        Qt::AlignVCenter);
    QList<ElegantSegmentedOption> options;
    int selected = 0;
    for (int i = 0; i < adsRanges().size(); ++i) {
        options.append({i, adsRanges()[i].second});
        if (adsRanges()[i].first == m_controller->range()) {
            selected = i;
        }
    }
    auto* control = new ElegantSegmentedControl(options, selected);
    control->setObjectName(u"adsRangeControl"_s);
    control->setAccessibleName(u"Time range"_s);
    AdsPageController* controller = m_controller.get();
    connect(control, &ElegantSegmentedControl::changed, this, [controller](const QVariant& v) {
        const int index = v.toInt();
        if (index >= 0 && index < adsRanges().size()) {
            controller->chooseRange(adsRanges()[index].first);
        }
    });
    layout->addWidget(control, 0, Qt::AlignVCenter);
    if (m_controller->isRefreshing()) {
        auto* spinner = new IndeterminateSpinner(16, 2);
        spinner->setObjectName(u"adsRangeSpinner"_s);
        spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
        layout->addWidget(spinner);
    }
    layout->addStretch(1);
    return row;
}

QWidget* AdsPage::buildSynthesis()
{
    const QStringList observations = m_controller->observations();
    const QList<AdsRules::Advisory> advice = m_controller->recommendations();
    const bool nothingLoaded = m_controller->allCampaigns().isEmpty();
    QVBoxLayout* layout = nullptr;
    QWidget* box = pageColumn(&layout, 10);
    box->setObjectName(u"adsSynthesis"_s);
    if (observations.isEmpty() && advice.isEmpty()) {
        // A failed load with nothing on file says so in its banner, not as an empty window.
        if (m_controller->error() && nothingLoaded) {
            delete box;
            return nullptr;
        }
        QVBoxLayout* inner = nullptr;
        QWidget* content = pageColumn(&inner, 8);
        inner->addWidget(new ElegantSectionLabel(u"What I am seeing"_s));
        inner->addWidget(pageText(u"Nothing is running yet \u2014 once an ad goes live I'll start "
                                  u"summarising spend, CTR and what's worth doing next here."_s,
                                  TextStyles::cardText, AppTheme::txtSecondary));
        layout->addWidget(pageCard(content, "adsEmptySynthesis"));
        return box;
    }
    if (!observations.isEmpty()) {
        layout->addWidget(new ElegantSectionLabel(u"What I am seeing"_s));
        QVBoxLayout* rows = nullptr;
        QWidget* list = pageColumn(&rows, 8);
        for (const QString& sentence : observations) {
            auto* row = new ElegantBulletRow(sentence);
            row->setObjectName(u"adsObservation"_s);
            rows->addWidget(row);
        }
        layout->addWidget(pageCard(list, "adsObservations"));
    }
    if (!advice.isEmpty()) {
        layout->addSpacing(6);
        layout->addWidget(new ElegantSectionLabel(u"What I would do next"_s));
        for (const AdsRules::Advisory& item : advice) {
            auto* advisory =
                new ElegantAdvisoryCard(item.label, item.text, AdsParts::toneOf(item.tone));
            advisory->setObjectName(u"adsAdvisory"_s);
            layout->addWidget(advisory);
        }
    }
    return box;
}

ListControlsDropdown AdsPage::filterDropdown() const
{
    const QList<AdsPlatform>& selected = m_controller->selectedPlatforms();
    ListControlsDropdown dropdown;
    dropdown.multiSelect = true;
    dropdown.label = selected.isEmpty()     ? u"All platforms"_s
                     : selected.size() == 1 ? AdsRules::platformLabel(selected.first())
                                            : QString::number(selected.size()) + u" platforms"_s;
    for (const AdsPlatform platform : AdsRules::allPlatforms()) {
        ElegantPopupItem item;
        item.value = int(platform);
        const bool live = AdsRules::isLivePlatform(platform);
        item.label = AdsRules::platformLabel(platform) + (live ? QString() : u" (coming soon)"_s);
        item.iconAsset = u":/"_s + AdsRules::platformIcon(platform);
        item.enabled = live;
        item.selected = selected.contains(platform);
        dropdown.items.append(item);
    }
    AdsPageController* controller = m_controller.get();
    dropdown.onSelected = [controller](const QVariant& value) {
        controller->togglePlatform(AdsPlatform(value.toInt()));
    };
    return dropdown;
}

ElegantListControls* AdsPage::buildFilter()
{
    auto* controls = new ElegantListControls({.filters = {filterDropdown()}});
    controls->setObjectName(u"adsFilter"_s);
    // The table below spans the column: so does the card.
    controls->setCardGutters(false);
    return controls;
}

QWidget* AdsPage::buildCampaigns()
{
    const QList<AdsPlatform>& selected = m_controller->selectedPlatforms();
    QVBoxLayout* layout = nullptr;
    QWidget* section = pageColumn(&layout, 10);
    section->setObjectName(u"adsCampaigns"_s);
    layout->addWidget(new ElegantSectionLabel(AdsRules::sectionLabel(selected)));
    const QList<AdCampaignMetrics> rows = m_controller->rows();
    m_sectionShown = {selected, m_controller->canManage(), m_controller->isRefreshing(),
                      !rows.isEmpty()};
    m_table = nullptr;
    QWidget* content = nullptr;
    if (rows.isEmpty()) {
        if (m_controller->error() && m_controller->allCampaigns().isEmpty()) {
            // The banner above says the load failed; "nothing is running" would be wrong.
            delete section;
            return new QWidget;
        }
        content = pageCard(pageText(AdsRules::emptyCampaignsText(selected), TextStyles::cardText,
                                    AppTheme::txtSecondary),
                           "adsEmptyCampaigns");
    } else {
        content = buildTable(rows);
    }
    // While refreshing the table or card is drawn at 55 %, and goes there and back over 180 ms
    // when a refresh starts and ends (a rebuild during one keeps it where it is).
    const bool refreshing = m_controller->isRefreshing();
    if (refreshing || m_contentDimmed) {
        auto* dim = new QGraphicsOpacityEffect(content);
        content->setGraphicsEffect(dim);
        const double from =
            refreshing == m_contentDimmed ? (refreshing ? 0.55 : 1.0) : (refreshing ? 1.0 : 0.55);
        const double to = refreshing ? 0.55 : 1.0;
        dim->setOpacity(from);
        if (from != to) {
            auto* fade = new QVariantAnimation(dim);
            connect(fade, &QVariantAnimation::valueChanged, dim,
                    [dim](const QVariant& value) { dim->setOpacity(value.toDouble()); });
            if (!refreshing) {
                // Back at full strength: the effect goes, so the table draws without a buffer.
                connect(fade, &QVariantAnimation::finished, content,
                        [content] { content->setGraphicsEffect(nullptr); });
            }
            Motion::run(fade, from, to, kRefreshDimMs, QEasingCurve::Linear);
        } else if (!refreshing) {
            content->setGraphicsEffect(nullptr);
        }
    }
    if (refreshing) {
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->setEnabled(false);
    }
    m_contentDimmed = refreshing;
    layout->addWidget(content);
    return section;
}

QWidget* AdsPage::buildTable(const QList<AdCampaignMetrics>& rows)
{
    using Table = ElegantTable<AdCampaignMetrics>;
    QList<ElegantTableColumn<AdCampaignMetrics>> columns;
    QList<AdsColumn> keys;
    const auto add = [&](AdsColumn key, ElegantColumnSize size, Qt::Alignment align,
                         ElegantTableColumn<AdCampaignMetrics>::CellBuilder cell,
                         ElegantTableColumn<AdCampaignMetrics>::CellBinder binder) {
        ElegantTableColumn<AdCampaignMetrics> c;
        c.label = AdsRules::columnLabel(key);
        c.cellBuilder = std::move(cell);
        c.cellBinder = std::move(binder);
        c.sortValue = [](const AdCampaignMetrics&) { return std::optional<QVariant>(0); };
        c.size = size;
        c.align = align;
        columns.append(c);
        keys.append(key);
    };
    add(
        AdsColumn::campaign, ElegantColumnSizeFlex{4}, Qt::AlignLeft,
        [](QWidget*, const AdCampaignMetrics& c) -> QWidget* { return new AdsCampaignCell(c); },
        [](QWidget* cell, const AdCampaignMetrics& c) {
            auto* shown = dynamic_cast<AdsCampaignCell*>(cell);
            if (shown) {
                shown->showCampaign(c);
            }
            return shown != nullptr;
        });
    add(
        AdsColumn::account, ElegantColumnSizeFlex{2}, Qt::AlignLeft,
        [](QWidget*, const AdCampaignMetrics& c) -> QWidget* {
            auto* label = new ClampedTextLabel(QString(), TextStyles::cardText, {}, 1);
            pageShowAccount(label, c);
            return label;
        },
        [](QWidget* cell, const AdCampaignMetrics& c) {
            auto* label = qobject_cast<ClampedTextLabel*>(cell);
            if (label) {
                pageShowAccount(label, c);
            }
            return label != nullptr;
        });
    add(
        AdsColumn::platform, ElegantColumnSizeContent{}, Qt::AlignLeft,
        [](QWidget*, const AdCampaignMetrics& c) -> QWidget* {
            return new ElegantToneChip(AdsRules::platformLabelOf(c.platform));
        },
        [](QWidget* cell, const AdCampaignMetrics& c) {
            auto* chip = qobject_cast<ElegantToneChip*>(cell);
            if (chip) {
                chip->setLabel(AdsRules::platformLabelOf(c.platform));
            }
            return chip != nullptr;
        });
    // The created date and the three figures: one line of text each.
    const auto textColumn =
        [&](AdsColumn key, double width, Qt::Alignment align,
            std::function<void(StyledTextLabel*, const AdCampaignMetrics&)> fill) {
            add(
                key, ElegantColumnSizeFixed{width}, align,
                [fill, align, key](QWidget*, const AdCampaignMetrics& c) -> QWidget* {
                    // The figures line up down their column; the created date reads as text.
                    auto* label = new StyledTextLabel(
                        QString(),
                        TextStyles::cardText.withTabularFigures(key != AdsColumn::created));
                    // A figure is one short line: measuring it as wrapping text would cost every
                    // layout pass.
                    label->setWordWrap(false);
                    if (align & Qt::AlignRight) {
                        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    }
                    fill(label, c);
                    return label;
                },
                [fill](QWidget* cell, const AdCampaignMetrics& c) {
                    auto* label = qobject_cast<StyledTextLabel*>(cell);
                    if (label) {
                        fill(label, c);
                    }
                    return label != nullptr;
                });
        };
    textColumn(AdsColumn::created, 110, Qt::AlignLeft,
               [](StyledTextLabel* label, const AdCampaignMetrics& c) {
                   const QString date = AdsRules::formatCreated(c.createdAt);
                   label->setText(date);
                   label->setColorSource(date == u"\u2014" ? AdsParts::muted()
                                                           : AppTheme::txtPrimary);
               });
    textColumn(AdsColumn::impressions, 110, Qt::AlignRight,
               [](StyledTextLabel* label, const AdCampaignMetrics& c) {
                   pageShowMetric(label, c, AdsRules::compact(c.metrics.impressions),
                                  AppTheme::txtPrimary);
               });
    textColumn(AdsColumn::spend, 100, Qt::AlignRight,
               [](StyledTextLabel* label, const AdCampaignMetrics& c) {
                   pageShowMetric(label, c,
                                  formatMoney(c.metrics.spend,
                                              {.compact = true, .currency = c.metrics.currency}),
                                  AppTheme::txtPrimary);
               });
    textColumn(AdsColumn::ctr, 80, Qt::AlignRight,
               [](StyledTextLabel* label, const AdCampaignMetrics& c) {
                   pageShowMetric(label, c, AdsRules::pct(c.metrics.ctr / 100),
                                  AdsParts::toneColour(AdsRules::ctrTone(c.metrics.ctr)));
               });
    if (m_controller->canManage()) {
        ElegantTableColumn<AdCampaignMetrics> menu;
        QPointer<AdsPage> self(this);
        const auto aim = [self](TextActionButton* button, const AdCampaignMetrics& c) {
            button->setOnPressed([self, button, c] {
                if (self) {
                    self->openMenu(button, c);
                }
            });
        };
        menu.cellBuilder = [aim](QWidget*, const AdCampaignMetrics& c) -> QWidget* {
            auto* icon = new LineIconView(AppIcons::moreHorizontal, 18, AdsParts::muted());
            auto* button = new TextActionButton(icon);
            button->setPadding(QMarginsF(4, 4, 4, 4));
            button->setFixedSize(28, 28);
            button->setObjectName(u"adsKebab"_s);
            button->setAccessibleName(u"Campaign actions"_s);
            button->setCursor(Qt::PointingHandCursor);
            aim(button, c);
            return button;
        };
        menu.cellBinder = [aim](QWidget* cell, const AdCampaignMetrics& c) {
            auto* button = qobject_cast<TextActionButton*>(cell);
            if (button) {
                aim(button, c);
            }
            return button != nullptr;
        };
        menu.size = ElegantColumnSizeFixed{36};
        menu.align = Qt::AlignCenter;
        columns.append(menu);
    }
    m_tableColumns = keys;
    AdsPageController* controller = m_controller.get();
    Table::Options options;
    options.rows = rows;
    options.columns = columns;
    options.sort = tableSort();
    options.onSortChanged = [controller, keys](std::optional<ElegantTableSort> next) {
        const auto current = controller->sort();
        if (next && next->columnIndex >= 0 && next->columnIndex < keys.size()) {
            controller->tapColumn(keys[next->columnIndex]);
        } else if (current) {
            controller->tapColumn(current->column);
        }
    };
    auto open = m_env.open;
    options.onRowTap = [open](const AdCampaignMetrics& c) {
        if (open) {
            open(u"/ads/"_s + c.platform + u"/"_s +
                     QString::fromLatin1(QUrl::toPercentEncoding(c.id)),
                 c);
        }
    };
    options.rowLabel = AdsRules::rowLabel;
    auto* table = new Table(options);
    table->setObjectName(u"adsTable"_s);
    m_table = table;
    return table;
}

std::optional<ElegantTableSort> AdsPage::tableSort() const
{
    const auto current = m_controller->sort();
    if (!current) {
        return std::nullopt;
    }
    return ElegantTableSort{int(m_tableColumns.indexOf(current->column)),
                            current->descending ? ElegantSortDirection::descending
                                                : ElegantSortDirection::ascending};
}

void AdsPage::openMenu(QWidget* anchor, const AdCampaignMetrics& campaign)
{
    const bool active =
        campaign.status && campaignStatusBucket(campaign.status) == CampaignStatusBucket::active;
    const bool locked = campaign.accountLocked.value_or(false);
    const QList<std::tuple<QString, QString, bool>> entries{
        {u"edit"_s, u"Edit in Ads Manager"_s, true},
        {u"pause"_s, u"Pause"_s, active && !locked},
        {u"resume"_s, u"Resume"_s, !active && !locked},
        {u"adjustBudget"_s, u"Adjust budget"_s, !locked},
        {u"changeSchedule"_s, u"Change schedule"_s, !locked},
        {u"setDayparting"_s, u"Time-of-day windows"_s, !locked},
        {u"delete"_s, u"Delete"_s, !locked},
    };
    QList<ElegantPopupItem> items;
    for (const auto& [value, label, enabled] : entries) {
        ElegantPopupItem item;
        item.value = value;
        item.label = label;
        item.enabled = enabled;
        item.destructive = value == u"delete";
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    showElegantPopup(
        anchor, items, this,
        [this, campaign](const QVariant& value) { runAction(campaign, value.toString()); },
        options);
}

void AdsPage::runAction(const AdCampaignMetrics& campaign, const QString& action)
{
    AsyncErrors::detach(runActionAsync(campaign, action));
}

QCoro::Task<void> AdsPage::runActionAsync(AdCampaignMetrics campaign, QString action)
{
    QPointer<AdsPage> self(this);
    AdsChanges& changes = m_controller->changes();
    if (action == u"edit") {
        const auto address = AdsRules::externalEditUrl(campaign, m_env.editorHosts);
        if (!address) {
            showWarning(this, u"No external editor wired for this platform yet."_s);
            co_return;
        }
        // Only a web address reaches the launcher.
        const auto web = ExternalLinkPolicy::webAddress(*address);
        if (m_env.openExternal && web) {
            m_env.openExternal(QUrl(*web, QUrl::StrictMode));
        }
        co_return;
    }
    if (action == u"pause" || action == u"resume") {
        auto change = changes.setActive(campaign, action == u"resume");
        const AdsNotice notice = co_await std::move(change);
        if (self && self->isVisible()) {
            AdsParts::showNotice(self, notice);
        }
        co_return;
    }
    if (action == u"adjustBudget" || action == u"changeSchedule" || action == u"setDayparting") {
        const QString what = action == u"adjustBudget"     ? u"update the budget"_s
                             : action == u"changeSchedule" ? u"change the schedule"_s
                                                           : u"set the dayparting"_s;
        if (auto missing = AdsChanges::missingAccount(campaign, what)) {
            AdsParts::showNotice(this, *missing);
            co_return;
        }
        auto dialog = action == u"adjustBudget"     ? showBudgetDialog(this, campaign, changes)
                      : action == u"changeSchedule" ? showScheduleDialog(this, campaign, changes)
                                                    : showDaypartingDialog(this, campaign, changes);
        co_await std::move(dialog);
        co_return;
    }
    if (action == u"delete") {
        auto asking = showElegantConfirm(
            this, u"Delete this campaign?"_s, u"Delete"_s,
            {.body = AdsRules::deleteConfirmText(campaign), .destructive = true});
        const auto confirmed = co_await std::move(asking);
        if (!self || confirmed != std::optional<bool>(true)) {
            co_return;
        }
        auto change = self->m_controller->changes().remove(campaign);
        const AdsNotice notice = co_await std::move(change);
        if (self && self->isVisible()) {
            AdsParts::showNotice(self, notice);
        }
    }
}
