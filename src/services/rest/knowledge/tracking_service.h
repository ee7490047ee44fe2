#pragma once

#include "models/json_object.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"

#include <QString>

#include <qcorotask.h>

// The user's tracked sources of one tracker type ("news", "twitter", "youtube", "facebook",
// "instagram", "reddit") on the API host. Items are passed through as the objects the service
// sent. Another type throws std::invalid_argument "Unknown tracker type: <type>" before anything
// is sent. Logs carry types, counts, keys and item ids, never the items themselves.
class TrackingService final {
public:
    TrackingService() = delete;

    // GET the type's endpoint with "page" and "limit". Reads the paginated envelope (an object
    // whose "data" is an object), the older reply shapes (an object holding "feeds" for news or
    // "data" for twitter; a bare list) as one page, and anything else as the empty page. An item
    // that is not an object, or a list value that is not a list, fails the reading; every
    // failure is logged and raised.
    [[nodiscard]] static QCoro::Task<PaginatedResponse<JsonObject>>
    getTrackedItems(PaginationParams pagination, QString type);
    // DELETE by type: news "/tracking/news/feeds" with {"id"}; youtube "/tracking/youtube/<id>"
    // with {"id"}; the others "/tracking/<type>/<id>" without a body. Failures reach the caller.
    [[nodiscard]] static QCoro::Task<void> deleteTrackedItem(QString itemId, QString type);

    // The endpoint of a tracker type; throws std::invalid_argument for another type.
    [[nodiscard]] static QString endpointFor(const QString& type);
};
