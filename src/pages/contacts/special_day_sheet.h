#pragma once

#include "models/special_day.h"

#include <QDateTime>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantSelect;
class ElegantTextField;
class StyledTextLabel;

// The "Add Special Day" sheet of the contact form: the type (Birthday first), a custom name only
// for Other, the date (today at first, picked between 1 January 1900 and 1 January 2100) and the
// button that adds the day. No validation: an Other day without a name is an "Other".
class SpecialDaySheet final : public QWidget {
    Q_OBJECT
public:
    explicit SpecialDaySheet(std::function<void(SpecialDay day)> onAdd, QWidget* parent = nullptr);

    [[nodiscard]] SpecialDayType type() const { return m_type; }
    void setType(SpecialDayType type);
    void setDate(const QDateTime& date);
    [[nodiscard]] ElegantTextField* customName() const { return m_customName; }
    // The day the button would add now.
    [[nodiscard]] SpecialDay day() const;
    // Adds the day and closes the sheet.
    void save();
    QCoro::Task<void> selectDate();

    // Opens the sheet over `context`; completes with the day added, or nothing when dismissed.
    static QCoro::Task<std::optional<SpecialDay>> ask(QWidget* context);

private:
    std::function<void(SpecialDay)> m_onAdd;
    SpecialDayType m_type = SpecialDayType::Birthday;
    QDateTime m_date;
    ElegantSelect* m_select = nullptr;
    ElegantTextField* m_customName = nullptr;
    QWidget* m_customRow = nullptr;
    StyledTextLabel* m_dateText = nullptr;
};
