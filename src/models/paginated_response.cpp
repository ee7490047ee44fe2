#include "models/paginated_response.h"

#include "utils/json_read.h"

#include <QtNumeric>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// No items, and the meta of an empty object: page 1, limit 0, total 0, no pages.
Json emptyPage()
{
    Json page = Json::object();
    page["items"] = Json::array();
    page["pagination"] = Json::object();
    return page;
}

Json barePage(const Json& list, const PaginationParams& request)
{
    Json page = Json::object();
    page["items"] = list;
    page["pagination"] = PaginationMeta({
                                            .page = request.page,
                                            .limit = request.limit,
                                            .total = static_cast<qint64>(list.size()),
                                            .totalPages = 1,
                                        })
                             .toJson();
    return page;
}

// Whether limit × page lies below total, without overflowing.
bool morePagesBeyond(qint64 limit, qint64 page, qint64 total)
{
    qint64 product = 0;
    if (qMulOverflow(limit, page, &product)) {
        // Beyond every qint64: below total only when the product is negative.
        return (limit < 0) != (page < 0);
    }
    return product < total;
}

qint64 pagesFor(qint64 total, qint64 limit)
{
    if (limit < 1) {
        return 0;
    }
    qint64 pages = total / limit;
    if (total % limit > 0) {
        ++pages;
    }
    return pages;
}

std::optional<qint64> totalApprox(const Json& object)
{
    if (const std::optional<qint64> whole = JsonRead::lenientInt(object, "totalApprox")) {
        return whole;
    }
    const std::optional<QString> text = JsonRead::lenientText(object, "totalApprox");
    bool ok = false;
    const qint64 parsed = text ? text->toLongLong(&ok, 10) : 0;
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

// A page object for "items" given without a "pagination" object.
Json withPagination(const Json& object)
{
    using namespace JsonRead;
    const Json& items = object["items"];
    const qint64 limit = strictInt(object, "limit", 20);
    const std::optional<qint64> total = optionalInt(object, "total");
    const qint64 resolvedTotal =
        total.value_or(totalApprox(object).value_or(static_cast<qint64>(items.size())));
    const std::optional<QString> nextCursor = lenientText(object, "nextCursor");
    const bool hasCursor = nextCursor && !nextCursor->isEmpty();

    Json pagination = Json::object();
    const Json* page = find(object, "page");
    pagination["page"] = page ? *page : Json(1);
    pagination["limit"] = limit;
    pagination["total"] = resolvedTotal;
    const Json* totalPages = find(object, "totalPages");
    pagination["totalPages"] = totalPages ? *totalPages : Json(pagesFor(resolvedTotal, limit));
    if (const Json* hasMore = find(object, "hasMore")) {
        pagination["hasMore"] = *hasMore;
    } else if (const Json* hasNext = find(object, "hasNext")) {
        pagination["hasMore"] = *hasNext;
    } else if (find(object, "nextCursor")) {
        pagination["hasMore"] = hasCursor;
    } else {
        pagination["hasMore"] =
            morePagesBeyond(limit, lenientInt(object, "page").value_or(1), resolvedTotal);
    }

    Json result = Json::object();
    result["items"] = items;
    result["pagination"] = std::move(pagination);
    if (hasCursor) {
        const Json* metadata = lenientObject(object, "metadata");
        Json kept = metadata ? *metadata : Json::object();
        kept["nextCursor"] = object["nextCursor"];
        result["metadata"] = std::move(kept);
    } else if (const Json* metadata = find(object, "metadata")) {
        result["metadata"] = *metadata;
    }
    return result;
}

} // namespace

QString enumText(PaginationState state)
{
    switch (state) {
    case PaginationState::Initial:
        return QStringLiteral("PaginationState.initial");
    case PaginationState::Loading:
        return QStringLiteral("PaginationState.loading");
    case PaginationState::Loaded:
        return QStringLiteral("PaginationState.loaded");
    case PaginationState::Error:
        break;
    }
    return QStringLiteral("PaginationState.error");
}

PageEnvelope::Parts PageEnvelope::read(const Json& json,
                                       const std::function<void(const Json& element)>& readItem)
{
    using namespace JsonRead;
    requireObject(json);
    const Json* items = find(json, "items");
    qint64 count = 0;
    if (items) {
        if (!items->is_array()) {
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("items"),
                                QStringLiteral("expected a list, found %1").arg(typeName(*items)));
        }
        for (const Json& element : *items) {
            try {
                readItem(element);
            } catch (const JsonReadError& e) {
                throw e.nestedIn(QStringLiteral("items[%1]").arg(count));
            }
            ++count;
        }
    }

    Parts parts;
    if (const Json* pagination = strictObject(json, "pagination")) {
        readNested("pagination", [&] { parts.pagination = PaginationMeta::fromJson(*pagination); });
    } else {
        parts.pagination = PaginationMeta({
            .page = 1,
            .limit = 20,
            .total = count,
            .totalPages = 1,
        });
    }
    parts.metadata = JsonObject::strictCopyOf(json, "metadata");
    return parts;
}

Json PageEnvelope::extractData(const Json& body, const PaginationParams& request)
{
    // Every shape copies parts of the body.
    JsonRead::requireWithinDepth(body, "");
    if (body.is_array()) {
        return barePage(body, request);
    }
    if (!body.is_object()) {
        return emptyPage();
    }
    const Json* items = JsonRead::find(body, "items");
    const bool hasItemList = items && items->is_array();
    const Json* status = JsonRead::find(body, "status");
    if (status && !hasItemList && !(status->is_string() && *status == "success")) {
        return emptyPage();
    }

    const Json* data = JsonRead::find(body, "data");
    if (data && data->is_array()) {
        return barePage(*data, request);
    }
    const Json& object = data && data->is_object() ? *data : body;
    const Json* objectItems = JsonRead::find(object, "items");
    if (objectItems && objectItems->is_array() && !JsonRead::lenientObject(object, "pagination")) {
        return withPagination(object);
    }
    return object;
}
