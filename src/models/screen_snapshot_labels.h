#pragma once

#include <QString>
#include <QStringList>

class ScreenSnapshotModule;
class Timestamp;

// The texts of the snapshot card at the head of a conversation begun from a page.
namespace ScreenSnapshotLabels {

// The phrase for a page id: "tasks.list" gives "tasks snapshot", "goals.detail" "this goal".
// Unknown ids: a ".detail" id loses the suffix and one trailing "s" ("campaigns.detail" gives
// "this campaign"); any other loses a trailing ".list", ".dashboard" or ".events" and gets
// " snapshot". Underscores read as spaces in both.
[[nodiscard]] QString sourceLabel(const QString& source);

// "just now" for an empty text; a text that is not a date and time unchanged; else, in local
// time, "today, HH:MM", "yesterday, HH:MM" (the date of the moment 24 hours before `now`) or
// "05 Mar 14:07".
[[nodiscard]] QString formatCapturedAt(const QString& capturedAt, const Timestamp& now);

// "Started from " + the source phrase + " at " + the capture time.
[[nodiscard]] QString headerText(const QString& source, const QString& capturedAt,
                                 const Timestamp& now);

// The preview lines of a module's envelope: the titles of its "previewItems" that read as
// preview rows (trimmed; title + " — " + subtitle when there is one); without such entries, one
// line per top-level entry other than "id" and "previewItems" whose value is a number, a flag or
// non-blank text (the first line the value alone, later ones "key: value").
[[nodiscard]] QStringList previewLines(const ScreenSnapshotModule& module);

// "Show 3 more" / "Hide 3 more".
[[nodiscard]] QString expandToggleLabel(int hiddenCount, bool expanded);

} // namespace ScreenSnapshotLabels
