#pragma once

#include "models/digest.h"

#include <QList>
#include <QString>

// The texts of the digest screens apart from their widgets.
namespace DigestRules {

// "Early Morning Brief", "Late Morning Brief", "Afternoon Brief", "Evening Brief" for the exact
// types; "Daily Brief" for any other.
[[nodiscard]] QString typeLabel(const QString& digestType);
// Whole minutes, unpadded, and two-digit seconds: "0:00", "1:15", "75:03".
[[nodiscard]] QString formatDuration(qint64 ms);
// The slider's value: position over duration, kept in 0..1; 0 while the duration is under 1 ms.
[[nodiscard]] double sliderValue(qint64 positionMs, qint64 durationMs);
// The position a slider value stands for, rounded to a whole millisecond.
[[nodiscard]] qint64 seekTarget(double value, qint64 durationMs);

// Digests grouped by their formattedDate: groups in the order of their first digest.
struct DateGroup {
    QString label;
    QList<Digest> digests;
};
[[nodiscard]] QList<DateGroup> groupByDate(const QList<Digest>& digests);

// The location of one digest, its id one encoded segment; empty for an unusable id.
[[nodiscard]] QString digestLocation(const QString& id);

} // namespace DigestRules
