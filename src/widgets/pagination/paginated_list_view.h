#pragma once

#include "widgets/pagination/paginated_list_view_base.h"

#include <QList>

#include <utility>

// The infinite list of the feature pages over items of type T: loads page after page through
// fetchPage, shows placeholder rows while the first page loads, an error panel with a retry when
// it fails (errorBuilder, else a FriendlyErrorView without a subject), the owner's empty state
// when it holds nothing, and a loading row at the end while a further page loads. Rows are
// built as they scroll into view and centred in the page band on wide layouts. See
// PaginatedListViewBase for the paging rules. An owner restarts the list by making a new one.
template <class T> class PaginatedListView final : public PaginatedListViewBase {
public:
    using FetchPage = std::function<QCoro::Task<PaginatedResponse<T>>(PaginationParams params)>;
    // The context is the list; the row is owned by the list and may be rebuilt at any time.
    using ItemBuilder = std::function<QWidget*(QWidget* context, const T& item, int index)>;
    // The list's own items: the same list grows with later pages.
    using ItemsLoaded = std::function<void(const QList<T>& items)>;

    struct Options {
        FetchPage fetchPage;
        ItemBuilder itemBuilder;
        Common common;
        ItemsLoaded onItemsLoaded;
    };

    explicit PaginatedListView(Options options, QWidget* parent = nullptr)
        : PaginatedListViewBase(std::move(options.common), parent)
        , m_fetchPage(std::move(options.fetchPage))
        , m_itemBuilder(std::move(options.itemBuilder))
        , m_onItemsLoaded(std::move(options.onItemsLoaded))
    {
        start();
    }

    [[nodiscard]] const QList<T>& items() const { return m_items; }
    [[nodiscard]] qsizetype itemCount() const override { return m_items.size(); }

protected:
    QCoro::Task<std::shared_ptr<ErasedPage>> fetch(const PaginationParams& params) override
    {
        return fetchTyped(m_fetchPage, params);
    }
    void replaceItems(const ErasedPage& page) override
    {
        m_items = static_cast<const TypedPage&>(page).response.items();
    }
    void appendItems(const ErasedPage& page) override
    {
        m_items.append(static_cast<const TypedPage&>(page).response.items());
    }
    QWidget* buildItemRow(int index) override
    {
        return m_itemBuilder ? m_itemBuilder(this, m_items.at(index), index) : nullptr;
    }
    void notifyItemsLoaded() override
    {
        if (m_onItemsLoaded) {
            m_onItemsLoaded(m_items);
        }
    }

private:
    struct TypedPage final : ErasedPage {
        PaginatedResponse<T> response;
    };

    // Static, with its arguments copied into the frame: the view may be gone when it resumes.
    static QCoro::Task<std::shared_ptr<ErasedPage>> fetchTyped(FetchPage fetchPage,
                                                               PaginationParams params)
    {
        auto page = std::make_shared<TypedPage>();
        page->response = co_await fetchPage(params);
        page->meta = page->response.pagination();
        page->count = page->response.items().size();
        std::shared_ptr<ErasedPage> erased = page;
        co_return erased;
    }

    FetchPage m_fetchPage;
    ItemBuilder m_itemBuilder;
    ItemsLoaded m_onItemsLoaded;
    QList<T> m_items;
};
