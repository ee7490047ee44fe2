#pragma once

#include "models/selectable_calendar.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

// The calendars of one calendar connection and which of them are synced. Stateless; talks
// through the shared DioClient on the API host. Every failure (of the request or of reading an
// entry) reaches the caller.
class CalendarSelectionService final {
public:
    CalendarSelectionService() = delete;

    // GET "/calendar/connections/<id>/calendars" with the id as one encoded path segment.
    [[nodiscard]] static QCoro::Task<QList<SelectableCalendar>> list(QString connectionId);
    // PUT to the same path with {"selectedVendorCalendarIds": ids}; the calendars as the
    // service now holds them.
    [[nodiscard]] static QCoro::Task<QList<SelectableCalendar>>
    setSelection(QString connectionId, QStringList vendorCalendarIds);

    // The object entries of the reply's "calendars" list, in order; a reply that is no object,
    // or whose "calendars" is no list, gives none.
    [[nodiscard]] static QList<SelectableCalendar> parse(const nlohmann::ordered_json& body);
};
