#pragma once

#include <QString>
#include <QTime>

#include <qcorotask.h>

#include <optional>

class QWidget;

// A centred dialog to pick a time of day: `helpText` above an hour, minute and AM/PM field set
// to `initial` (12-hour clock), then "Cancel" and "OK". Resolves to the picked time, or nothing
// when cancelled or dismissed (Escape, a tap outside). Counts as an open modal while it is up.
[[nodiscard]] QCoro::Task<std::optional<QTime>>
showElegantTimePicker(QWidget* context, QTime initial, QString helpText);
