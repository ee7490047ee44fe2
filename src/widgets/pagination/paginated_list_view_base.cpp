#include "widgets/pagination/paginated_list_view_base.h"

#include "services/net/translate_error.h"
#include "state/navigation_sink.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/friendly_error_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/pagination/pagination_loading_indicator.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/page_band_width.h"
#include "utils/settled.h"

#include <QVBoxLayout>

#include <algorithm>

PaginatedListViewBase::PaginatedListViewBase(Common common, QWidget* parent)
    : QWidget(parent)
    , m_common(std::move(common))
    , m_list(new LazyListView)
    , m_placeholder(new LazyListView)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The list, the placeholder rows and the owner's empty state live as long as the view: kept
    // phases, handed over as they are made here.
    m_states = new PageStates(
        {.loading = [this] { return static_cast<QWidget*>(m_placeholder); },
         .empty = [this] { return m_common.emptyState; },
         .error = [this](const QString&,
                         std::function<void()> retry) { return buildErrorPhase(std::move(retry)); },
         .content = [this] { return static_cast<QWidget*>(m_list); },
         .keepContent = true,
         .keepLoading = true,
         .keepEmpty = true,
         .focusFirstShown = true});
    layout->addWidget(m_states);
    for (QWidget* view : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_placeholder),
                          m_common.emptyState}) {
        if (view) {
            view->hide();
            view->setParent(m_states);
        }
    }
    const auto band = [this](double available) {
        return rowBandWidth(available, WidgetResponsive::isExpanded(this));
    };
    m_list->setBandRule(band);
    m_list->setRowBuilder([this](int index) { return buildRow(index); });
    m_list->setAccessibleName(QStringLiteral("List"));
    QPointer<PaginatedListViewBase> self(this);
    m_list->setOnRefresh([self]() -> QCoro::Task<void> {
        if (self) {
            co_await self->refresh();
        }
    });
    connect(m_list, &LazyListView::scrolled, this, &PaginatedListViewBase::onScroll);

    m_placeholder->setBandRule(band);
    m_placeholder->setScrollable(false);
    m_placeholder->setAccessibleName(QStringLiteral("Loading"));
    m_placeholder->setRowBuilder([this](int) -> QWidget* {
        return m_common.skeletonBuilder ? m_common.skeletonBuilder() : nullptr;
    });
    applyPadding();
}

PaginatedListViewBase::~PaginatedListViewBase()
{
    // The row builders and the scroll watch call into the derived view, which is gone by now.
    disconnect(m_list, nullptr, this, nullptr);
    m_list->setOnRefresh({});
    m_list->setRowBuilder({});
    m_placeholder->setRowBuilder({});
}

double PaginatedListViewBase::rowBandWidth(double available, bool expanded)
{
    return expanded ? pageBandWidth(available, kBandMaxWidth, kBandGutter) : available;
}

void PaginatedListViewBase::setBottomClearance(double clearance)
{
    m_clearance = std::max(0.0, clearance);
    applyPadding();
}

void PaginatedListViewBase::applyPadding()
{
    QMarginsF listPadding = m_common.padding;
    if (m_clearance > 0) {
        listPadding.setBottom(listPadding.bottom() + m_clearance);
    }
    m_list->setPadding(listPadding);
    m_placeholder->setPadding(m_common.padding);
}

void PaginatedListViewBase::start()
{
    // Started, not awaited: the first frame already shows the placeholder rows.
    auto loading = loadInitialPage();
}

QCoro::Task<void> PaginatedListViewBase::reload()
{
    return loadInitialPage();
}

QWidget* PaginatedListViewBase::currentView() const
{
    return m_states->current();
}

QCoro::Task<void> PaginatedListViewBase::loadInitialPage()
{
    if (m_state == PaginationState::Loading) {
        co_return;
    }
    m_state = PaginationState::Loading;
    m_error = nullptr;
    ++m_epoch;
    showView();

    QPointer<PaginatedListViewBase> self(this);
    const PaginationParams first{.page = 1, .limit = m_common.pageSize};
    auto fetching = settle([&] { return fetch(first); });
    auto fetched = co_await std::move(fetching);
    if (!self) {
        co_return;
    }
    const std::exception_ptr failure = fetched.failure;
    const std::shared_ptr<ErasedPage> page = fetched.value ? *fetched.value : nullptr;
    if (failure || !page) {
        m_error = failure ? failure : std::make_exception_ptr(std::runtime_error("no page"));
        m_state = PaginationState::Error;
        showView();
        co_return;
    }
    consolePrint(lcUi(), QStringLiteral("[PaginatedListView] Loaded page 1: ") +
                             QString::number(page->count) + QStringLiteral(" items"));
    consolePrint(lcUi(),
                 QStringLiteral("[PaginatedListView] hasNext: ") +
                     (page->meta.hasNext() ? QStringLiteral("true") : QStringLiteral("false")) +
                     QStringLiteral(", total: ") + QString::number(page->meta.total()));
    replaceItems(*page);
    m_meta = page->meta;
    m_state = PaginationState::Loaded;
    m_hasReachedEnd = !page->meta.hasNext();
    m_list->resetRows(int(itemCount()) + (m_isLoadingMore ? 1 : 0));
    showView();
    notifyItemsLoaded();
}

QCoro::Task<void> PaginatedListViewBase::loadNextPage()
{
    if (m_isLoadingMore || m_hasReachedEnd || !m_meta) {
        co_return;
    }
    m_isLoadingMore = true;
    const quint64 epoch = m_epoch;
    // A service that reports no usable limit would be asked for pages of nothing.
    const qint64 limit = m_meta->limit() >= 1 ? m_meta->limit() : m_common.pageSize;
    const PaginationParams params{.page = m_meta->page() + 1, .limit = limit};
    m_list->setRowCount(int(itemCount()) + 1);

    QPointer<PaginatedListViewBase> self(this);
    std::shared_ptr<ErasedPage> page;
    bool failed = false;
    try {
        page = co_await fetch(params);
    } catch (...) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    m_isLoadingMore = false;
    const int oldCount = int(itemCount());
    if (failed || !page || epoch != m_epoch) {
        // A failed page is asked for again on the next scroll past the threshold; a page of an
        // earlier first-page load would mix two snapshots of the list.
        if (m_state == PaginationState::Loaded) {
            m_list->setRowCount(oldCount);
        }
        co_return;
    }
    appendItems(*page);
    m_meta = page->meta;
    m_hasReachedEnd = !page->meta.hasNext();
    m_list->setRowCount(int(itemCount()));
    m_list->rebuildRow(oldCount);
    notifyItemsLoaded();
}

void PaginatedListViewBase::onScroll(double offset, double maxExtent)
{
    if (m_isLoadingMore || m_hasReachedEnd || m_state != PaginationState::Loaded) {
        return;
    }
    if (offset >= maxExtent * m_common.loadMoreThreshold) {
        // Started, not awaited: the loading row shows meanwhile.
        auto loading = loadNextPage();
    }
}

QWidget* PaginatedListViewBase::buildRow(int index)
{
    if (index < itemCount()) {
        return buildItemRow(index);
    }
    return new PaginationLoadingIndicator(QMarginsF(16, 16, 16, 16));
}

QWidget* PaginatedListViewBase::buildErrorPhase(std::function<void()> retry)
{
    QWidget* panel = m_common.errorBuilder
                         ? m_common.errorBuilder(m_error, std::move(retry))
                         : new FriendlyErrorView(translateError(m_error), std::move(retry),
                                                 [](const QString& location) {
                                                     NavigationSink::instance().go(location);
                                                 });
    m_errorPanel = panel;
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (panel) {
        layout->addWidget(panel);
    }
    layout->addStretch(1);
    return host;
}

void PaginatedListViewBase::showView()
{
    if (m_state != PaginationState::Error || m_error) {
        // The panel goes with its phase (later: its own retry button may be running this).
        m_errorPanel = nullptr;
    }
    switch (m_state) {
    case PaginationState::Loading:
        m_placeholder->resetRows(std::max(0, m_common.skeletonCount));
        m_states->showLoading();
        return;
    case PaginationState::Error:
        if (m_error) {
            QPointer<PaginatedListViewBase> self(this);
            m_states->showError(QString(), [self] {
                if (self) {
                    auto loading = self->reload();
                }
            });
            return;
        }
        break;
    case PaginationState::Loaded:
        if (itemCount() == 0 && m_common.emptyState) {
            m_states->showEmpty();
            return;
        }
        break;
    case PaginationState::Initial:
        break;
    }
    m_states->showContent();
}
