#pragma once

#include <QDate>
#include <QDateTime>
#include <QWidget>

class ElegantCalendarWidget;
class QVBoxLayout;

// The date picker's card content: "Pick a due date", a hairline, the month calendar (without
// events, limited to the range) in 12 of vertical padding, a hairline and the buttons "Clear due
// date" (only with `offerClear`), "Cancel" and "Done". The highlighted day starts as
// `initialDate` and follows the calendar's picks (a day, or "Today" with its time of day).
// Enter on a day of the calendar reports doneRequested() with that day highlighted. The panel
// only reports the buttons; the picker decides what they do.
class ElegantDatePickerPanel final : public QWidget {
    Q_OBJECT
public:
    ElegantDatePickerPanel(const QDate& firstDate, const QDate& lastDate,
                           const QDateTime& initialDate, bool offerClear,
                           QWidget* parent = nullptr);

    [[nodiscard]] QDateTime highlighted() const { return m_highlighted; }
    // The highlighted day at local midnight.
    [[nodiscard]] QDateTime highlightedDay() const;
    [[nodiscard]] ElegantCalendarWidget* calendar() const { return m_calendar; }
    [[nodiscard]] QWidget* clearButton() const { return m_clear; }
    [[nodiscard]] QWidget* cancelButton() const { return m_cancel; }
    [[nodiscard]] QWidget* doneButton() const { return m_done; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

Q_SIGNALS:
    void clearRequested();
    void cancelRequested();
    void doneRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    [[nodiscard]] int headerHeight() const;

    QDateTime m_highlighted;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_calendarBox = nullptr;
    QWidget* m_buttons = nullptr;
    ElegantCalendarWidget* m_calendar = nullptr;
    QWidget* m_clear = nullptr;
    QWidget* m_cancel = nullptr;
    QWidget* m_done = nullptr;
};
