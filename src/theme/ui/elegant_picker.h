#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// One choice of the list picker.
template <typename T> struct ElegantPickerItem {
    T value;
    QString label;
};

// The list picker's answer: present exactly when an item was chosen, so a chosen empty value
// differs from a dismissal.
template <typename T> struct ElegantPickerChoice {
    T value;
};

// The list picker by row: `selected[i]` marks row i; completes with the index of the row
// chosen, or nothing when dismissed (a tap outside, Escape, the window going away, no window
// around `context`). Counts as an open modal while it is up.
[[nodiscard]] QCoro::Task<std::optional<int>>
showElegantPickerRows(QWidget* context, QStringList labels, QList<bool> selected, QString title);

// A centred dialog listing `items` in order under `title`; the items whose value equals
// `selected` show the check mark and take no taps. Completes with the chosen item's value, or
// nothing when dismissed.
template <typename T>
[[nodiscard]] QCoro::Task<std::optional<ElegantPickerChoice<T>>>
showElegantPicker(QWidget* context, T selected, QList<ElegantPickerItem<T>> items, QString title)
{
    QStringList labels;
    QList<bool> marks;
    for (const ElegantPickerItem<T>& item : std::as_const(items)) {
        labels.append(item.label);
        marks.append(item.value == selected);
    }
    const std::optional<int> index = co_await showElegantPickerRows(context, labels, marks, title);
    if (!index || *index < 0 || *index >= items.size()) {
        co_return std::nullopt;
    }
    co_return ElegantPickerChoice<T>{T(items.at(*index).value)};
}

// A centred dialog with the month calendar limited to [firstDate, lastDate] (by calendar day)
// showing `initialDate`. "Done" completes with the highlighted day at local midnight; "Cancel",
// a tap outside and Escape with nothing. With `onClear`, "Clear due date" runs it and completes
// with nothing. Counts as an open modal while it is up.
[[nodiscard]] QCoro::Task<std::optional<QDateTime>>
showElegantDatePicker(QWidget* context, QDateTime firstDate, QDateTime lastDate,
                      QDateTime initialDate, std::function<void()> onClear = {});
