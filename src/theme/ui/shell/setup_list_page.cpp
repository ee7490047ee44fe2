#include "theme/ui/shell/setup_list_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/band_box.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/page_intro_card.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/page_band_width.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr QMarginsF kListPadding{16, 16, 16, 32};
constexpr double kBandMaxWidth = 1280;
constexpr double kBandGutter = 96;

} // namespace

double SetupListPage::bandWidth(double available, bool expanded)
{
    return expanded ? pageBandWidth(available, kBandMaxWidth, kBandGutter) : available;
}

SetupListPage::SetupListPage(const Options& options, QWidget* parent)
    : QWidget(parent)
{
    QPointer<SetupListPage> self(this);
    const auto itemBuilder = options.itemBuilder;
    const auto rows = [self, itemBuilder](int index) -> QWidget* {
        return itemBuilder && self ? itemBuilder(self.data(), index) : nullptr;
    };
    const bool controlsShown =
        options.controls && options.showControls && !options.isLoading && !options.error;
    QWidget* header = nullptr;
    if (options.showControls) {
        m_controlsSlot = new QWidget;
        auto* slot = new QVBoxLayout(m_controlsSlot);
        slot->setSpacing(0);
        if (controlsShown) {
            slot->addWidget(options.controls);
            m_controls = options.controls;
        } else {
            delete options.controls;
        }
        // The controls line up with the rows: the band the list gives its rows inside its side
        // padding, plus the gutter the controls' card keeps on each side when the page is wide. A
        // narrow page's slot keeps the list's side padding itself.
        header = new BandBox(m_controlsSlot, [](const QWidget* context, int available) {
            if (!WidgetResponsive::isExpanded(context)) {
                return available;
            }
            const int padding = ZoomScope::pxi(context, kListPadding.left()) +
                                ZoomScope::pxi(context, kListPadding.right());
            const int rows = int(bandWidth(std::max(0, available - padding), true));
            return rows + 2 * ZoomScope::pxi(context, ElegantListControls::kCardGutter);
        });
        if (!controlsShown) {
            header->hide();
        }
    } else {
        delete options.controls;
    }
    // Every phase is a list, so that each can be pulled to refresh.
    PageStates::Builders phases;
    phases.loading = [this, count = std::max(0, options.skeletonCount)] {
        LazyListView* list = makeList(
            count, [this](int index) { return buildSkeletonCard(index); }, kListPadding);
        list->setAccessibleName(QStringLiteral("Loading"));
        return list;
    };
    // A content list that was left (hidden until it goes) may lay its rows out again; only the
    // list of the content shown now builds the owner's rows.
    phases.content = [this, rows, count = options.itemCount, rowCount = options.rowCount] {
        const int generation = ++m_contentGeneration;
        QPointer<SetupListPage> self(this);
        return makeList(
            rowCount ? std::max(0, rowCount()) : count,
            [self, rows, generation](int index) -> QWidget* {
                return self && self->m_contentGeneration == generation ? rows(index) : nullptr;
            },
            kListPadding);
    };
    if (options.errorBuilder) {
        // In a list of one row, so that it can still be pulled to refresh.
        phases.error = [this, errorBuilder = options.errorBuilder](const QString& text,
                                                                   std::function<void()>) {
            return makeList(
                1, [errorBuilder, text](int) { return errorBuilder(text); }, QMarginsF());
        };
    } else {
        phases.error = [this](const QString& text, std::function<void()>) {
            m_errorText = text;
            return makeList(
                1, [this, text](int) { return buildErrorCard(text); }, QMarginsF(16, 16, 16, 16));
        };
    }
    // The list centres its own rows, so the frame places the body at full width.
    m_header = header;
    m_frame = ScreenFrame::install(
        this, {.title = options.title,
               .intro = PageIntroCard::Params{.pageId = options.pageId,
                                              .title = options.introTitle,
                                              .description = options.description,
                                              .eyebrow = options.eyebrow,
                                              .example = options.example,
                                              .inSheet = false},
               .showBack = true,
               .onBack = options.onBack,
               .scrollable = false,
               .fullWidth = true,
               .hideIntroHelp = false,
               .header = header,
               .states = std::move(phases),
               .onRefresh = options.onRefresh});
    if (controlsShown || (!options.isLoading && !options.error)) {
        m_frame->states()->showContent();
    } else if (options.isLoading) {
        m_frame->states()->showLoading();
    } else {
        m_frame->states()->showError(*options.error);
    }
    connect(m_frame->states(), &PageStates::phaseChanged, this, [this](PageStates::Phase phase) {
        if (phase != PageStates::Phase::content) {
            ++m_contentGeneration;
        }
    });
    setAccessibleName(options.title);
    applyControlsPadding();
}

LazyListView* SetupListPage::list() const
{
    return qobject_cast<LazyListView*>(m_frame->states()->current());
}

bool SetupListPage::showsControls() const
{
    return m_controls && m_header && !m_header->isHidden();
}

void SetupListPage::setControls(ElegantListControls* controls)
{
    if (!m_controlsSlot) {
        delete controls;
        return;
    }
    if (controls) {
        ScreenFrame::swapPart(m_controls, controls,
                              static_cast<QBoxLayout*>(m_controlsSlot->layout()));
    } else if (m_controls) {
        // Later: the bar may be running the handler that brought us here.
        m_controls->hide();
        m_controls->deleteLater();
        m_controls = nullptr;
    }
    showControlsWithContent();
}

void SetupListPage::showControlsWithContent()
{
    if (m_header) {
        m_header->setVisible(m_controls &&
                             m_frame->states()->phase() == PageStates::Phase::content);
    }
}

void SetupListPage::follow(PhaseSource source)
{
    m_source = std::move(source);
    refresh();
}

void SetupListPage::refresh()
{
    applyPhase(m_frame->states(), m_source);
    showControlsWithContent();
}

LazyListView* SetupListPage::makeList(int rows, std::function<QWidget*(int)> builder,
                                      const QMarginsF& padding)
{
    auto* list = new LazyListView;
    QPointer<SetupListPage> self(this);
    list->setBandRule([self](double available) {
        return bandWidth(available, self && WidgetResponsive::isExpanded(self.data()));
    });
    list->setPadding(padding);
    // The list stands on the page's plain background, so it can scroll by copying its pixels.
    list->setBackdrop([](const QWidget* context) { return AppTheme::bg(context); });
    list->setRowBuilder(std::move(builder));
    list->setRowCount(rows);
    return list;
}

QWidget* SetupListPage::buildSkeletonCard(int index) const
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SkeletonLine(index == 0 ? 200.0 : 150.0, 16, SkeletonStyles::setupList),
                      0, Qt::AlignLeft);
    column->addWidget(new ScaledGap(12));
    column->addWidget(new SkeletonLine(0, 12, SkeletonStyles::setupList, true));
    auto* card = new ElegantCard(content);
    card->setElevation(ElegantElevation::standard);
    card->setRadius(6);
    auto* row = new QWidget;
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addWidget(card);
    rowLayout->addWidget(new ScaledGap(12));
    return row;
}

QWidget* SetupListPage::buildErrorCard(const QString& error)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 18,
                                    [](const QWidget*) { return AppTheme::color(kErrorAccent); }),
                   0, Qt::AlignTop);
    row->addWidget(new ScaledGap(0, 8));
    row->addWidget(new StyledTextLabel(error, AppTheme::bodyMedium,
                                       [](const QWidget* w) { return AppTheme::txtPrimary(w); }),
                   1);
    auto* card = new ElegantCard(content);
    card->setAccent(AppTheme::color(kErrorAccent));
    card->setElevation(ElegantElevation::standard);
    card->setRadius(6);
    card->setAccessibleName(error);
    m_errorCard = card;
    return card;
}

void SetupListPage::applyControlsPadding()
{
    if (!m_controlsSlot) {
        return;
    }
    const bool wide = WidgetResponsive::isExpanded(this);
    const QMarginsF m = wide ? QMarginsF(0, 20, 0, 12) : QMarginsF(16, 16, 16, 8);
    m_controlsSlot->layout()->setContentsMargins(
        ZoomScope::pxi(this, m.left()), ZoomScope::pxi(this, m.top()),
        ZoomScope::pxi(this, m.right()), ZoomScope::pxi(this, m.bottom()));
}

void SetupListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyControlsPadding();
}

void SetupListPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyControlsPadding();
    }
    QWidget::changeEvent(event);
}
