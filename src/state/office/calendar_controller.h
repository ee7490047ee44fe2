#pragma once

#include "models/screen_snapshot.h"
#include "models/tracked_event.h"
#include "services/net/request_scope.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>

// The state of the office calendar: the active events, read as one list, and the day whose
// events are listed under the month (today after every load; a day picked in the calendar
// after that). Religious and patriotic events fall on their month and day of every year, every
// other event on its own date only.
//
// A list the service could not give is a failed read ("Failed to load events") with a retry,
// never an empty calendar. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller cancels its request; nothing of it is
// touched after.
class CalendarController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    struct Inputs {
        // Every active event; throws when the service could not give them.
        std::function<QCoro::Task<QList<TrackedEvent>>()> fetchEvents;
    };

    explicit CalendarController(Inputs inputs, QObject* parent = nullptr);
    ~CalendarController() override;

    void start();
    // Never throws.
    QCoro::Task<void> load();

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const QString& errorText() const { return m_errorText; }
    [[nodiscard]] const QList<TrackedEvent>& events() const { return m_events; }
    [[nodiscard]] const QDateTime& selectedDate() const { return m_selected; }
    void selectDate(const QDateTime& date);
    // The events of the selected day, in the list's order (written to the console).
    [[nodiscard]] QList<TrackedEvent> eventsForSelectedDate() const;
    // "Today's Events", or "Events for " and the day ("Events for March 5, 2025").
    [[nodiscard]] QString heading() const;
    // "No events today" or "No events scheduled".
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] bool isTodaySelected() const;
    // The events as the assistant reads them ("calendar", module "calendar.events").
    [[nodiscard]] ScreenSnapshot buildScreenSnapshot() const;

    // The local "now" of the calendar (the app's clock).
    [[nodiscard]] static QDateTime now();
    // "March 5, 2025".
    [[nodiscard]] static QString formattedDate(const QDate& day);

Q_SIGNALS:
    void changed();

private:
    Inputs m_inputs;
    Phase m_phase = Phase::loading;
    QString m_errorText;
    QList<TrackedEvent> m_events;
    QDateTime m_selected;
    PendingRequest m_load;
};
