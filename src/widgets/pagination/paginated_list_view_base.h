#pragma once

#include "models/paginated_response.h"
#include "models/pagination_meta.h"
#include "models/pagination_params.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class LazyListView;
class PageStates;

// The item-type-free part of PaginatedListView<T> (widgets/pagination/paginated_list_view.h):
// the load states, the paging rules and the four views (placeholder rows, error panel, the
// owner's empty state, the lazily built list), shown as the loading, error, empty and content
// phases of one PageStates. The first time the list or the empty state shows, it takes the
// keyboard focus that was on the placeholder rows (or nowhere yet) for its first control. Use
// PaginatedListView<T>; this base only exists because a QObject cannot be a template.
//
// Paging: page 1 with the page size when the control starts, on retry and on a pull to refresh
// (one first-page load at a time); the next page when the list is scrolled to loadMoreThreshold
// of its extent, with the limit of the previous page's meta (the page size when that limit is
// below 1), one at a time. A further page that completes after a first-page load has started
// is dropped. Nothing changes after the control is destroyed.
class PaginatedListViewBase : public QWidget {
    Q_OBJECT
public:
    using ErrorBuilder =
        std::function<QWidget*(const std::exception_ptr& error, std::function<void()> retry)>;
    using SkeletonBuilder = std::function<QWidget*()>;

    static constexpr double kBandMaxWidth = 1280;
    static constexpr double kBandGutter = 96;

    struct Common {
        // Owned by the view; shown as given when the first page holds no item.
        QWidget* emptyState = nullptr;
        ErrorBuilder errorBuilder;
        SkeletonBuilder skeletonBuilder;
        int skeletonCount = 5;
        QMarginsF padding{16, 12, 16, 12};
        double loadMoreThreshold = 0.85;
        qint64 pageSize = 25;
    };

    ~PaginatedListViewBase() override;

    [[nodiscard]] PaginationState state() const { return m_state; }
    [[nodiscard]] const std::optional<PaginationMeta>& meta() const { return m_meta; }
    [[nodiscard]] const std::exception_ptr& error() const { return m_error; }
    [[nodiscard]] bool isLoadingMore() const { return m_isLoadingMore; }
    [[nodiscard]] bool hasReachedEnd() const { return m_hasReachedEnd; }
    [[nodiscard]] virtual qsizetype itemCount() const = 0;

    // The bottom space kept free for the floating composer (0 on wide layouts); added to the
    // bottom padding of the list, not of the placeholder rows.
    void setBottomClearance(double clearance);

    // Runs the first-page load again (the retry of the error panel). Ends when that load ends;
    // at once while one runs.
    QCoro::Task<void> reload();
    // What a pull on the list runs: the first-page load.
    QCoro::Task<void> refresh() { return reload(); }

    // The view shown now: the placeholder list, the error panel, the empty state or the list.
    [[nodiscard]] QWidget* currentView() const;
    [[nodiscard]] LazyListView* list() const { return m_list; }
    [[nodiscard]] LazyListView* placeholderList() const { return m_placeholder; }
    [[nodiscard]] QWidget* emptyState() const { return m_common.emptyState; }
    // The error panel while one is shown, else null.
    [[nodiscard]] QWidget* errorPanel() const { return m_errorPanel; }

    // The width of a row's box on a wide layout for an available width W: W − 192 clamped to
    // 0..1280 when that is positive, else W; on a narrower layout always W.
    [[nodiscard]] static double rowBandWidth(double available, bool expanded);

protected:
    struct ErasedPage {
        virtual ~ErasedPage() = default;
        PaginationMeta meta;
        qsizetype count = 0;
    };

    PaginatedListViewBase(Common common, QWidget* parent);

    // Starts the first-page load; call once at the end of the derived constructor.
    void start();

    // Fetches one page; the task must not touch the view after its suspension.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<ErasedPage>>
    fetch(const PaginationParams& params) = 0;
    virtual void replaceItems(const ErasedPage& page) = 0;
    virtual void appendItems(const ErasedPage& page) = 0;
    [[nodiscard]] virtual QWidget* buildItemRow(int index) = 0;
    virtual void notifyItemsLoaded() = 0;

private:
    QCoro::Task<void> loadInitialPage();
    QCoro::Task<void> loadNextPage();
    void onScroll(double offset, double maxExtent);
    void showView();
    // The error panel of the current error (errorBuilder, else the friendly error view) at the
    // top of the body.
    [[nodiscard]] QWidget* buildErrorPhase(std::function<void()> retry);
    void applyPadding();
    [[nodiscard]] QWidget* buildRow(int index);

    Common m_common;
    PaginationState m_state = PaginationState::Initial;
    std::optional<PaginationMeta> m_meta;
    std::exception_ptr m_error;
    bool m_isLoadingMore = false;
    bool m_hasReachedEnd = false;
    // Raised by every first-page load: a further page fetched under an older value is late.
    quint64 m_epoch = 0;
    double m_clearance = 0;

    PageStates* m_states = nullptr;
    LazyListView* m_list = nullptr;
    LazyListView* m_placeholder = nullptr;
    QPointer<QWidget> m_errorPanel;
};
