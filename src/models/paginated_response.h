#pragma once

#include "models/json_object.h"
#include "models/pagination_meta.h"
#include "models/pagination_params.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <utility>

// The load state of a paged list view: Initial, then Loading while the first page is fetched
// (a second first-page request is refused meanwhile), then Loaded or Error.
enum class PaginationState {
    Initial,
    Loading,
    Loaded,
    Error,
};

// "PaginationState.loading".
[[nodiscard]] QString enumText(PaginationState state);

// The reading of a page object that does not depend on the item type.
class PageEnvelope {
public:
    struct Parts {
        PaginationMeta pagination = {};
        std::optional<JsonObject> metadata = {};
    };

    // Reads {"items": [...], "pagination": {...}, "metadata": {...}}, calling readItem for each
    // element of "items" in order; a failure inside an element is reported as "items[index]...".
    // Absent "items" is the empty list; absent "pagination" gives page 1 of 1, limit 20, total =
    // the number of items. A present value of another type fails the reading.
    [[nodiscard]] static Parts
    read(const nlohmann::ordered_json& json,
         const std::function<void(const nlohmann::ordered_json& element)>& readItem);

    // Brings every reply shape of a paged list into the form that read() takes:
    // - the older envelope {"status": "success", "data": {...}}: continues with "data";
    // - a reply with a "status" other than "success" and no "items" list: the empty page;
    // - a page object with "items" and a "pagination" object: unchanged;
    // - "items" without a "pagination" object (also the cursor shape "items", "nextCursor",
    //   "totalApprox"): a pagination object made from "page", "limit", "total" (else "totalApprox",
    //   else the number of items), "totalPages" and "hasMore"/"hasNext" (else whether a non-empty
    //   "nextCursor" is given, else whether more items lie beyond this page); a non-empty
    //   "nextCursor" text is kept under "metadata";
    // - a bare list, as the body or under "data": all its elements, page and limit of request,
    //   one page, no next or previous page;
    // - anything else: the empty page (no items, page 1, limit 0, total 0, no pages).
    // Throws JsonReadError only for a "limit" or "total" beside "items" that is not an integer,
    // and for a body nested deeper than JsonRead::kMaxDepth (a format error).
    [[nodiscard]] static nlohmann::ordered_json extractData(const nlohmann::ordered_json& body,
                                                            const PaginationParams& request = {});
};

// A page of records of type T, in the order of the reply.
template <class T> class PaginatedResponse final : private PageEnvelope {
public:
    using ItemReader = std::function<T(const nlohmann::ordered_json& element)>;

    // The empty page.
    PaginatedResponse() = default;
    PaginatedResponse(QList<T> items, const PaginationMeta& pagination,
                      std::optional<JsonObject> metadata = {})
        : m_items(std::move(items))
        , m_pagination(pagination)
        , m_metadata(std::move(metadata))
    {
    }

    // See PageEnvelope::read. readItem may throw JsonReadError to fail the reading.
    [[nodiscard]] static PaginatedResponse fromJson(const nlohmann::ordered_json& json,
                                                    const ItemReader& readItem)
    {
        QList<T> items;
        PageEnvelope::Parts parts = PageEnvelope::read(
            json, [&](const nlohmann::ordered_json& element) { items.append(readItem(element)); });
        return PaginatedResponse(std::move(items), parts.pagination, std::move(parts.metadata));
    }

    // The one unwrapping of the reply shapes; see PageEnvelope::extractData.
    using PageEnvelope::extractData;

    [[nodiscard]] const QList<T>& items() const { return m_items; }
    [[nodiscard]] const PaginationMeta& pagination() const { return m_pagination; }
    // Whatever else the page object carried under "metadata".
    [[nodiscard]] const std::optional<JsonObject>& metadata() const { return m_metadata; }
    [[nodiscard]] bool isEmpty() const { return m_items.isEmpty(); }
    [[nodiscard]] bool isNotEmpty() const { return !m_items.isEmpty(); }

    // "PaginatedResponse<Goal>(items: 3, pagination: PaginationMeta(...))".
    [[nodiscard]] QString debugText(const QString& recordType) const
    {
        return QStringLiteral("PaginatedResponse<") + recordType + QStringLiteral(">(items: ") +
               QString::number(m_items.size()) + QStringLiteral(", pagination: ") +
               m_pagination.debugText() + u')';
    }

private:
    QList<T> m_items;
    PaginationMeta m_pagination;
    std::optional<JsonObject> m_metadata;
};
