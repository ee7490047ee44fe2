#pragma once

#include "models/tracked_event.h"
#include "utils/timestamp.h"

#include <QString>

// The texts of the calendar event card: type labels and icon assets, the time chip and the
// prompts of its content actions.
class CalendarEventTexts final {
public:
    // "Event", "Deadline", ... "Content Post", "Task Due", ...
    [[nodiscard]] static QString typeLabel(EventType type);
    // "assets/icons/<name>.svg"; social events use the website drawing.
    [[nodiscard]] static QString typeIconAsset(EventType type);

    // Calendar days from `now` to the event in local time (calendarDaysBetween): 0 gives
    // "Today" for an event at exactly midnight, else its local "HH:mm"; 1 "Tomorrow"; -1
    // "Yesterday"; 2 to 7 "<n>d"; anything else the event's formattedDate().
    [[nodiscard]] static QString timeDisplay(const TrackedEvent& event, const Timestamp& now);

    // The prompt of one content action ("Tweet", "Facebook Post", "Video", "Poster"; compared
    // in lower case, any other kind gets a plain request).
    [[nodiscard]] static QString prefilledText(const TrackedEvent& event,
                                               const QString& actionKind);

    CalendarEventTexts() = delete;
};
