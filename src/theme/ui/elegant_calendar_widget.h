#pragma once

#include "models/tracked_event.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>
#include <utility>

class QKeyEvent;
class QPainter;

// The month calendar: a card with a navigation header over one of three views, the days of a
// month (weeks start on Sunday) with a coloured dot for each of a day's first three events and
// "+n" for the rest, the twelve months of a year, or a page of twelve years.
//
// The control keeps only what the user moves: the selected day, the month shown, the view and
// the years page. dateSelected() reports a tapped day at local midnight, and "Today" with the
// current local date and time; monthChanged() reports the first day (local midnight) of the
// month shown after next/previous in the days and months views, a month cell or "Today" (not a
// year cell, a years page turn or a caller's setSelectedDate()). Navigation is never limited by
// the range; only day, month and year cells outside it are faded and take no taps.
//
// Keyboard, in the days view: the arrows move the focused day (into the month before or after,
// reported by monthChanged()), Page Up and Page Down move it a month; Space picks the focused day
// as a tap does, and Enter or Return picks it and reports dayActivated(). Days outside the range
// are never reached. In the months and years views the arrows move the focus through the cells.
//
// Event markers are read from a cache of the three months around the month shown, rebuilt on a
// new events list and whenever the shown month moves.
class ElegantCalendarWidget final : public QWidget {
    Q_OBJECT
public:
    enum class View { days, months, years };

    ElegantCalendarWidget(const QDateTime& selectedDate, QList<TrackedEvent> events,
                          QWidget* parent = nullptr);
    ~ElegantCalendarWidget() override;

    // A caller's update: moves the selection (and the month shown) without reporting it.
    void setSelectedDate(const QDateTime& selectedDate);
    // Puts the keyboard focus on the selected day's cell (the days view), else on the first
    // cell that takes it; the focus ring shows.
    void focusSelectedDay();
    void setEvents(QList<TrackedEvent> events);
    // Compared by calendar day; absent means unbounded.
    void setFirstDate(std::optional<QDate> firstDate);
    void setLastDate(std::optional<QDate> lastDate);

    [[nodiscard]] QDateTime selectedDate() const { return m_selectedDate; }
    // The first day of the month shown.
    [[nodiscard]] QDate currentMonth() const { return m_currentMonth; }
    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] int yearPageStart() const { return m_yearPageStart; }
    [[nodiscard]] QString headerPrimary() const;
    [[nodiscard]] QString headerSecondary() const;
    // Rows of the days grid for the month shown (4 to 6).
    [[nodiscard]] int rowCount() const;
    // Blank cells before day 1 (Sunday 0 … Saturday 6).
    [[nodiscard]] int leadingBlanks() const;
    [[nodiscard]] QList<TrackedEvent> eventsForDate(const QDate& day) const;
    // The markers of a day with `eventCount` events: the number of dots (at most 3) and the
    // "+n" text for the rest (empty when none).
    [[nodiscard]] static std::pair<int, QString> markersFor(qsizetype eventCount);
    // "2026-03-07" (the year unpadded).
    [[nodiscard]] static QString dayKey(const QDate& day);

    [[nodiscard]] bool isOutOfRange(const QDate& day) const;
    [[nodiscard]] bool isMonthOutOfRange(int year, int month) const;
    [[nodiscard]] bool isYearOutOfRange(int year) const;

    // The header's controls and the cells, for tests and the gallery.
    [[nodiscard]] QWidget* previousButton() const;
    [[nodiscard]] QWidget* nextButton() const;
    [[nodiscard]] QWidget* titleButton() const;
    [[nodiscard]] QWidget* todayButton() const;
    // The cell of `day` of the month shown (days view), or null.
    [[nodiscard]] QWidget* dayCell(int day) const;
    // Cell 0–11 of the months or years view, or null in the days view.
    [[nodiscard]] QWidget* pickCell(int index) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dateSelected(const QDateTime& date);
    void monthChanged(const QDateTime& firstOfMonth);
    // Enter or Return on a day: that day, already reported by dateSelected().
    void dayActivated(const QDateTime& date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Geometry;
    [[nodiscard]] Geometry geometryFor(int width) const;
    void relayout();
    void refreshCells();
    void buildEventsCache();
    void setView(View view);

    void onPrevious();
    void onNext();
    void cycleView();
    void goToToday();
    void pickDay(int day);
    // The keyboard's move to `day`: shows its month and focuses its cell. Nothing for a day
    // outside the range.
    void moveFocusTo(const QDate& day);
    [[nodiscard]] bool handleDayKey(QWidget* cell, const QKeyEvent* key);
    void paintDayCell(QPainter& painter, QWidget* cell, int index) const;
    void paintPickCell(QPainter& painter, QWidget* cell, int index) const;
    void pickCellTapped(int index);

    QDateTime m_selectedDate;
    QDate m_currentMonth;
    View m_view = View::days;
    int m_yearPageStart = 0;
    QList<TrackedEvent> m_events;
    QHash<QString, QList<TrackedEvent>> m_eventsCache;
    std::optional<QDate> m_firstDate;
    std::optional<QDate> m_lastDate;

    QWidget* m_previous = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_today = nullptr;
    QWidget* m_next = nullptr;
    QList<QWidget*> m_dayCells;
    QList<QWidget*> m_pickCells;
};
