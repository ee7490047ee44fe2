#include "pages/reports/digest_pages.h"

#include "pages/reports/report_parts.h"
#include "state/reports/digest_rules.h"
#include "state/router_state.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/zoom_scope.h"
#include "theme/ui/styled_slider.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/unified_markdown_widget.h"

#include <QHash>
#include <QLinearGradient>
#include <QMarginsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

ReportParts::ColorSource digestAccent()
{
    return [](const QWidget* w) { return AppTheme::accentAdapted(w, AppTheme::infoClr(w)); };
}

ReportParts::ColorSource digestWhite(double opacity = 1.0)
{
    return [opacity](const QWidget* w) {
        return AppTheme::withOpacity(AppTheme::tokens(w).onMedia, opacity);
    };
}

// The audio player card: a dark gradient, running from the info tone's deep shade in the top
// left to a deeper one in the bottom right, with rounded corners of 16 and 16 of padding.
class DigestPlayerCard final : public QWidget {
public:
    DigestPlayerCard()
    {
        m_box = new QVBoxLayout(this);
        const int pad = ZoomScope::pxi(this, 16);
        m_box->setContentsMargins(pad, pad, pad, pad);
    }
    [[nodiscard]] QVBoxLayout* box() const { return m_box; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        const QColor tone = elegantToneColor(ElegantTone::info);
        QLinearGradient fill(area.topLeft(), area.bottomRight());
        fill.setColorAt(0, tone.darker(220));
        fill.setColorAt(1, tone.darker(400));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const double radius = ZoomScope::px(this, 16);
        painter.drawRoundedRect(area, radius, radius);
    }

private:
    QVBoxLayout* m_box = nullptr;
};

} // namespace

DigestsListPage::DigestsListPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_open(std::move(environment.open))
{
    setObjectName(u"DigestsListPage"_s);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Your Digests"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"digests"_s,
                 .title = u"Digests"_s,
                 .description = u"The morning / midday / evening summary of what's happening in "
                                "your world. Email + in-app."_s,
                 .eyebrow = u"What are your"_s,
                 .example = u"this morning's digest: \"Your opponent's manifesto leaked \u2014 "
                            "here are the three commitments to watch.\""_s,
             },
         .showBack = true,
         .fullWidth = true,
         .states = {
             .loading =
                 [] {
                     QBoxLayout* layout = nullptr;
                     QWidget* box = ReportParts::column(&layout, 12, QMargins(0, 16, 0, 16));
                     for (int i = 0; i < 5; ++i) {
                         layout->addWidget(new SkeletonLine(0, 100, SkeletonStyles::reportCard));
                     }
                     layout->addStretch(1);
                     return box;
                 },
             .empty =
                 [] {
                     ElegantEmptyState::Options empty;
                     empty.icon = AppIcons::newspaper;
                     empty.title = u"No digests yet"_s;
                     empty.message = u"Your daily briefs will appear here."_s;
                     auto* state = new ElegantEmptyState(empty);
                     state->setObjectName(u"digestsEmpty"_s);
                     QBoxLayout* layout = nullptr;
                     QWidget* box = ReportParts::column(&layout, 0, QMargins(0, 24, 0, 24));
                     layout->addWidget(state);
                     layout->addStretch(1);
                     return box;
                 },
             .content =
                 [this] {
                     auto* list = new LazyListView;
                     list->setObjectName(u"digestsList"_s);
                     list->setPadding(QMarginsF(24, 16, 24, 24));
                     list->setBandRule([](double available) { return std::min(available, 820.0); });
                     list->setRowBuilder([this](int index) { return buildRow(index); });
                     connect(list, &LazyListView::scrolled, this, &DigestsListPage::onScroll);
                     m_list = list;
                     m_rows.clear();
                     m_shown.clear();
                     return list;
                 },
         },
         // A pull loads the first page again, replacing the list (the skeleton shows until it is
         // back).
         .onRefresh = [page = QPointer<DigestsListPage>(this)]() -> QCoro::Task<void> {
             if (page) {
                 return page->m_controller->load();
             }
             return []() -> QCoro::Task<void> { co_return; }();
         }});
    m_states = m_frame->states();
    PhaseSource phases = {
        .phase =
            [this] {
                if (m_controller->isLoading()) {
                    return PageStates::Phase::loading;
                }
                return m_controller->digests().isEmpty() ? PageStates::Phase::empty
                                                         : PageStates::Phase::content;
            },
        // The list is refilled in place, so the reader's place stays.
        .contentShown = [this] { fillList(); },
    };
    m_frame->bind(m_controller.get(), std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

DigestsListPage::~DigestsListPage()
{
    m_controller.reset();
}

LazyListView* DigestsListPage::list() const
{
    return m_list;
}

QList<DigestsListPage::HistoryRow> DigestsListPage::historyRows() const
{
    // The whole list grouped by day, as the grouping rules order it.
    QList<HistoryRow> rows;
    const QList<DigestRules::DateGroup> groups = DigestRules::groupByDate(m_shown);
    QHash<QString, qsizetype> indexOf;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        indexOf.insert(m_shown.at(i).id(), i);
    }
    QString lastLabel;
    for (const DigestRules::DateGroup& group : groups) {
        for (const Digest& digest : group.digests) {
            const qsizetype at = indexOf.value(digest.id(), -1);
            if (at < 0) {
                continue;
            }
            const QString label = digest.formattedDate();
            if (rows.isEmpty() || label != lastLabel) {
                rows.append({HistoryRow::Kind::heading, label, -1});
                lastLabel = label;
            }
            rows.append({HistoryRow::Kind::card, digest.id(), at});
        }
    }
    if (m_controller->isLoadingMore()) {
        rows.append({HistoryRow::Kind::loader, {}, -1});
    }
    return rows;
}

void DigestsListPage::fillList()
{
    if (!m_list) {
        return;
    }
    m_shown = m_controller->digests();
    QList<HistoryRow> rows = historyRows();
    // A next page only adds digests at the end: while the rows shown stay the first rows of the
    // new list, only the loader gives way to the new rows, and the cards shown stay as they are.
    const auto sameRow = [](const HistoryRow& a, const HistoryRow& b) {
        return a.kind == b.kind && a.key == b.key;
    };
    qsizetype kept = 0;
    while (kept < m_rows.size() && kept < rows.size() &&
           m_rows.at(kept).kind != HistoryRow::Kind::loader &&
           sameRow(m_rows.at(kept), rows.at(kept))) {
        ++kept;
    }
    const bool hadLoader = !m_rows.isEmpty() && m_rows.constLast().kind == HistoryRow::Kind::loader;
    const bool appends = kept == m_rows.size() - (hadLoader ? 1 : 0);
    const int before = int(m_rows.size());
    m_rows = std::move(rows);
    if (before == 0 || !appends) {
        m_list->resetRows(int(m_rows.size()));
    } else {
        m_list->replaceRows(int(kept), before - int(kept), int(m_rows.size() - kept));
    }
}

QWidget* DigestsListPage::buildRow(int index)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(0);
    if (index < 0 || index >= m_rows.size()) {
        return box;
    }
    const HistoryRow& row = m_rows.at(index);
    switch (row.kind) {
    case HistoryRow::Kind::heading:
        layout->setContentsMargins(0, index == 0 ? 0 : 16, 0, 8);
        layout->addWidget(
            ReportParts::text(row.key, TextStyles::labelMedium.withWeight(500).withSpacing(1.0),
                              ReportParts::secondary(), "digestsDate"));
        break;
    case HistoryRow::Kind::card:
        layout->setContentsMargins(0, 0, 0, 12);
        layout->addWidget(buildCard(m_shown.at(row.digest)));
        break;
    case HistoryRow::Kind::loader: {
        layout->setContentsMargins(0, 0, 0, 0);
        auto* ring = new CircularLoader;
        ring->setObjectName(u"digestsMore"_s);
        ring->setLoaderSize(24);
        layout->addWidget(ring, 0, Qt::AlignHCenter);
        break;
    }
    }
    return box;
}

void DigestsListPage::onScroll(double offset, double maxExtent)
{
    if (offset >= maxExtent - kLoadMoreDistance) {
        AsyncErrors::detach(m_controller->loadMore());
    }
}

QWidget* DigestsListPage::buildCard(const Digest& digest)
{
    auto* digestCard = new ElegantCard(CardStyles::reportRowSpaced);
    digestCard->setOnTap([this, id = digest.id()] {
        if (const QString location = DigestRules::digestLocation(id);
            !location.isEmpty() && m_open) {
            m_open(location);
        }
    });
    digestCard->setAccessibleName(DigestRules::typeLabel(digest.digestType()) + u", "_s +
                                  digest.timeOfDay());
    digestCard->setObjectName(u"digestCard"_s);
    auto* badge = new DecoratedTapSurface(Qt::Vertical, {}, [](const QWidget* w) {
        BoxDecoration decoration;
        decoration.fill = digestAccent()(w);
        decoration.radius = CornerRadii::all(12);
        return decoration;
    });
    badge->setFixedSize(48, 48);
    auto* icon = new LineIconView(digest.hasAudio() ? AppIcons::playCircle : AppIcons::newspaper,
                                  22, digestWhite());
    icon->setObjectName(digest.hasAudio() ? u"digestAudioIcon"_s : u"digestIcon"_s);
    badge->box()->addWidget(icon, 0, Qt::AlignCenter);
    digestCard->bodyLayout()->addWidget(badge, 0, Qt::AlignTop);
    QBoxLayout* texts = nullptr;
    QWidget* textBox = ReportParts::column(&texts, 4);
    QBoxLayout* head = nullptr;
    QWidget* headRow = ReportParts::row(&head, 8);
    head->addWidget(ReportParts::text(DigestRules::typeLabel(digest.digestType()),
                                      ReportParts::sized(16, 600), ReportParts::primary(),
                                      "digestType"),
                    1);
    head->addWidget(ReportParts::text(digest.timeOfDay(), TextStyles::bodySmall,
                                      ReportParts::secondary(), "digestTime"));
    texts->addWidget(headRow);
    texts->addWidget(ReportParts::text(digest.contentPreview(), TextStyles::bodySmall,
                                       ReportParts::secondary(), "digestPreview", 2));
    digestCard->bodyLayout()->addWidget(textBox, 1);
    digestCard->bodyLayout()->addWidget(
        new LineIconView(AppIcons::chevronRight, 18, ReportParts::tertiary()), 0, Qt::AlignVCenter);
    return digestCard;
}

DigestDetailPage::DigestDetailPage(const RouterState& state, Environment environment,
                                   ScreenContextRegistrar::Lookup lookup, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_open(std::move(environment.open))
{
    setObjectName(u"DigestDetailPage"_s);
    m_states = new PageStates({
        .loading =
            [] {
                QBoxLayout* column = nullptr;
                QWidget* box = ReportParts::column(&column, 12, QMargins(24, 16, 24, 16));
                column->addWidget(new SkeletonLine(0, 80, SkeletonStyles::reportCard));
                column->addSpacing(12);
                for (int i = 0; i < 5; ++i) {
                    column->addWidget(new SkeletonLine(0, 16, SkeletonStyles::reportBar));
                }
                column->addStretch(1);
                return box;
            },
        .empty =
            [] {
                QBoxLayout* column = nullptr;
                QWidget* box = ReportParts::column(&column, 12);
                box->setObjectName(u"digestEmpty"_s);
                column->addStretch(1);
                column->addWidget(
                    new LineIconView(AppIcons::newspaper, 64, ReportParts::tertiary()), 0,
                    Qt::AlignHCenter);
                StyledTextLabel* title =
                    ReportParts::text(u"No digest available"_s, ReportParts::sized(18, 600));
                title->setAlignment(Qt::AlignHCenter);
                column->addWidget(title);
                StyledTextLabel* line =
                    ReportParts::text(u"Check back later for your daily brief"_s,
                                      TextStyles::bodyMedium, ReportParts::secondary());
                line->setAlignment(Qt::AlignHCenter);
                column->addWidget(line);
                column->addStretch(2);
                return box;
            },
        .content = [this] { return buildContent(); },
    });
    // The title, back control and "View History" go to the shell's top bar: the page draws no
    // bar of its own.
    PageChrome chrome;
    chrome.title = m_controller->title();
    chrome.showBack = true;
    m_scaffold = new PageScaffold(m_states, chrome);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scaffold, 1);

    DigestController* controller = m_controller.get();
    SingleEntityScreenContext::SerializeEntity entity =
        [controller]() -> std::optional<JsonObject> {
        if (!controller->digest()) {
            return std::nullopt;
        }
        return JsonObject(DigestController::serialize(*controller->digest()));
    };
    m_screenContext = ReportParts::detailContext(
        this, std::move(lookup), state, u"digests.detail"_s, std::move(entity), u"This digest"_s);
    connect(m_controller.get(), &DigestController::changed, this, &DigestDetailPage::sync);
    connect(m_controller.get(), &DigestController::toast, this,
            [this](bool, const QString& title, const QString& message) {
                showError(this, title, message);
            });
    sync();
    AsyncErrors::detach(m_controller->load());
}

DigestDetailPage::~DigestDetailPage()
{
    m_screenContext.reset();
    m_controller.reset();
}

void DigestDetailPage::syncChrome()
{
    const bool shown = m_controller->digest().has_value();
    const QString key = m_controller->title() + (shown ? u"|history"_s : QString());
    if (key == m_chromeKey) {
        return;
    }
    m_chromeKey = key;
    PageChrome chrome = m_scaffold->chrome();
    chrome.title = m_controller->title();
    chrome.showBack = true;
    if (shown) {
        const ScreenAction history{.icon = AppIcons::clock,
                                   .tooltip = u"View History"_s,
                                   .accessibleName = u"View History"_s,
                                   .onPressed =
                                       [this] {
                                           if (m_open) {
                                               m_open(u"/digests"_s);
                                           }
                                       },
                                   .objectName = u"digestHistory"_s};
        // The shell's bar may keep the factory after the page is gone: its button then does
        // nothing.
        const QPointer<DigestDetailPage> self(this);
        chrome.actions = PageChrome::makeActions({[self, history](QWidget* parent) -> QWidget* {
            return ScreenFrame::actionButton(history, self, parent);
        }});
    } else {
        chrome.actions = PageChrome::noActions();
    }
    m_scaffold->setChrome(std::move(chrome));
}

void DigestDetailPage::sync()
{
    syncChrome();
    if (m_controller->isLoading()) {
        m_states->showLoading();
    } else if (!m_controller->digest()) {
        m_states->showEmpty();
    } else if (m_states->phase() != PageStates::Phase::content) {
        m_states->showContent();
    } else {
        syncPlayer();
    }
}

QWidget* DigestDetailPage::buildContent()
{
    const Digest& digest = *m_controller->digest();
    QBoxLayout* layout = nullptr;
    QWidget* box = ReportParts::column(&layout, 0, QMargins(0, 16, 0, 24));
    box->setObjectName(u"digestContent"_s);
    QBoxLayout* head = nullptr;
    QWidget* headRow = ReportParts::row(&head, 8);
    head->addWidget(ReportParts::text(digest.formattedDate(), ReportParts::sized(14, 600),
                                      digestAccent(), "digestDate"));
    head->addWidget(ReportParts::text(digest.timeOfDay(), ReportParts::sized(14),
                                      ReportParts::secondary(), "digestTimeOfDay"));
    head->addStretch(1);
    layout->addWidget(headRow);
    layout->addSpacing(16);
    auto* slot = new QWidget;
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_player = slot;
    m_playerKey.clear();
    layout->addWidget(slot);
    syncPlayer();
    layout->addSpacing(8);
    auto* markdown =
        new UnifiedMarkdownWidget(digest.content(), QMarginsF(), MarkdownWidgetVariant::digest);
    markdown->setObjectName(u"digestMarkdown"_s);
    layout->addWidget(markdown);
    layout->addStretch(1);
    return ReportParts::scrolling(box, 900, 24, m_states->size());
}

void DigestDetailPage::syncPlayer()
{
    if (!m_player) {
        return;
    }
    const DigestController& c = *m_controller;
    const bool busy = c.isBuffering() || c.isGenerating();
    const QString key = QString::number(int(busy)) + QString::number(int(c.isPlaying()));
    if (key == m_playerKey && m_playerTitle && m_playerSubtitle && m_slider) {
        // Position and duration move often: the texts and the slider follow in place, so a
        // drag in progress keeps its handle.
        m_playerTitle->setText(c.playerTitle());
        m_playerSubtitle->setText(c.playerSubtitle());
        if (!m_slider->isSliderDown()) {
            m_slider->setValue(int(std::lround(c.sliderValue() * 1000)));
        }
        return;
    }
    m_playerKey = key;
    QLayout* slot = m_player->layout();
    while (QLayoutItem* item = slot->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    slot->addWidget(buildPlayer());
}

QWidget* DigestDetailPage::buildPlayer()
{
    DigestController& c = *m_controller;
    auto* card = new DigestPlayerCard;
    card->setObjectName(u"digestPlayer"_s);
    card->box()->setSpacing(10);
    QBoxLayout* top = nullptr;
    QWidget* topRow = ReportParts::row(&top, 12);
    auto* button = new DecoratedTapSurface(Qt::Vertical, {}, [](const QWidget* w) {
        BoxDecoration decoration;
        decoration.fill = AppTheme::withOpacity(AppTheme::tokens(w).onMedia, 0.2);
        decoration.radius = CornerRadii::all(24);
        return decoration;
    });
    button->setFixedSize(48, 48);
    button->setObjectName(u"digestPlay"_s);
    const bool busy = c.isBuffering() || c.isGenerating();
    button->setAccessibleName(c.isPlaying() ? u"Pause"_s : u"Play"_s);
    if (busy) {
        auto* ring = new CircularLoader;
        ring->setLoaderSize(20);
        ring->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).onMedia; });
        button->box()->addWidget(ring, 0, Qt::AlignCenter);
    } else {
        button->box()->addWidget(
            new LineIconView(c.isPlaying() ? AppIcons::pause : AppIcons::play, 22, digestWhite()),
            0, Qt::AlignCenter);
    }
    button->setOnTap([this] { AsyncErrors::detach(m_controller->togglePlayPause()); });
    top->addWidget(button);
    QBoxLayout* texts = nullptr;
    QWidget* textBox = ReportParts::column(&texts, 2);
    m_playerTitle = ReportParts::text(c.playerTitle(), ReportParts::sized(14, 600), digestWhite(),
                                      "digestPlayerTitle");
    texts->addWidget(m_playerTitle);
    m_playerSubtitle = ReportParts::text(c.playerSubtitle(), ReportParts::sized(12),
                                         digestWhite(0.8), "digestPlayerSubtitle");
    texts->addWidget(m_playerSubtitle);
    top->addWidget(textBox, 1);
    card->box()->addWidget(topRow);
    auto* slider = new StyledSlider(SliderStyles::onMedia);
    slider->setObjectName(u"digestSlider"_s);
    slider->setAccessibleName(u"Position"_s);
    slider->setRange(0, 1000);
    slider->setValue(int(std::lround(c.sliderValue() * 1000)));
    m_slider = slider;
    connect(slider, &QSlider::sliderMoved, this,
            [this](int value) { m_controller->seekTo(value / 1000.0); });
    card->box()->addWidget(slider);
    return card;
}
