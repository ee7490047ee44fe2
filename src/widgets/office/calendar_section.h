#pragma once

#include "models/tracked_event.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ElegantCalendarWidget;
class StyledTextLabel;
class QResizeEvent;
class QVBoxLayout;

// The office calendar's content: the month calendar with every event marked, and under it the
// heading and the events of the selected day, or a box saying there are none. Picking a day
// reports it; the caller answers with setDay(). Turning the month changes nothing below.
class CalendarSection final : public QWidget {
    Q_OBJECT
public:
    struct Day {
        QDateTime selected;
        QString heading;
        QList<TrackedEvent> events;
        QString emptyText;
    };

    CalendarSection(QList<TrackedEvent> events, Day day,
                    std::function<void(const QDateTime& date)> onDateSelected,
                    QWidget* parent = nullptr);

    void setDay(Day day);

    [[nodiscard]] ElegantCalendarWidget* calendar() const { return m_calendar; }
    [[nodiscard]] QString headingText() const;
    // The event cards shown (none when the day is empty).
    [[nodiscard]] int eventCardCount() const { return m_cards; }
    // The empty box's text; empty while the day has events.
    [[nodiscard]] QString emptyText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The calendar's height follows its width, which a scrolling column does not ask for.
    void fitCalendar();

    ElegantCalendarWidget* m_calendar = nullptr;
    StyledTextLabel* m_heading = nullptr;
    QVBoxLayout* m_list = nullptr;
    QPointer<StyledTextLabel> m_empty;
    int m_cards = 0;
};
