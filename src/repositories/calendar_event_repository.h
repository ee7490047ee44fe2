#pragma once

#include "models/paginated_response.h"
#include "models/tracked_event.h"

#include <qcorotask.h>

// The active tracked events. Stateless; talks through the shared DioClient.
class CalendarEventRepository final {
public:
    // Every active event in one page (query "limit" "all", "status" "ACTIVE"), status envelope.
    // A reply that is no success gives an empty page of page 1 and limit 0. Writes no line:
    // every failure reaches the caller unchanged.
    [[nodiscard]] QCoro::Task<PaginatedResponse<TrackedEvent>> getEvents() const;
};
