#pragma once

#include <QString>
#include <QTime>

#include <qcorotask.h>

#include <optional>

class QWidget;

// The time picker of the digest hours: a centred dialog titled `title` with an hour-and-minute
// field in the locale's time format, showing `initial`, and "Cancel" / "OK". Completes with the
// time picked, or nothing when dismissed (Cancel, Escape, a tap outside, no window around
// `context`). Counts as an open modal while it is up.
[[nodiscard]] QCoro::Task<std::optional<QTime>> showDigestTimePicker(QWidget* context,
                                                                     QTime initial, QString title);
