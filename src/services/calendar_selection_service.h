#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

// One calendar of a connected outside calendar account, and whether it is synced.
struct SelectableCalendar {
    QString vendorCalendarId;
    QString displayName;
    bool isPrimary = false;
    bool canEdit = true;
    bool selected = false;
    std::optional<QString> streamStatus = {};

    // Absent stream status, or "ACTIVE".
    [[nodiscard]] bool isHealthy() const;

    // Absent keys take their defaults; a present value of the wrong type (the text "true" for a
    // flag, a number for a text) throws JsonReadError.
    [[nodiscard]] static SelectableCalendar fromJson(const nlohmann::ordered_json& json);
};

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
