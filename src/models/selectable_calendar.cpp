#include "models/selectable_calendar.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

bool SelectableCalendar::isHealthy() const
{
    return !streamStatus || *streamStatus == QLatin1String("ACTIVE");
}

SelectableCalendar SelectableCalendar::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    SelectableCalendar calendar;
    calendar.vendorCalendarId = JsonRead::strictText(json, "vendorCalendarId");
    calendar.displayName = JsonRead::strictText(json, "displayName");
    calendar.isPrimary = JsonRead::strictFlag(json, "isPrimary", false);
    calendar.canEdit = JsonRead::strictFlag(json, "canEdit", true);
    calendar.selected = JsonRead::strictFlag(json, "selected", false);
    calendar.streamStatus = JsonRead::optionalText(json, "streamStatus");
    return calendar;
}
