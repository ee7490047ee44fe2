#pragma once

#include "utils/timestamp.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

// Texts of the competitor screens that need no service: handle clean-up of the add dialog,
// initials, the shown handle, public profile addresses, platform and source labels and the age
// of an activity item.
namespace CompetitorText {

// One channel of the multi-channel add dialog.
struct PlatformSpec {
    // Upper-case wire value.
    QString platform;
    // The public profile address up to the handle, shown at the field's left edge.
    QString prefix;
    // A sample handle, shown after "e.g. ".
    QString example;
    // Removed once each (first match), in order; case-insensitive.
    QList<QRegularExpression> patterns;
};

// TWITTER, LINKEDIN, INSTAGRAM, YOUTUBE, TIKTOK, in that order.
[[nodiscard]] const QList<PlatformSpec>& platformSpecs();

// Trimmed; each pattern's first match removed; one leading "@" removed; cut before the first "?"
// and then before the first "#"; every trailing "/" removed unless `keepTrailingSlash` (a key
// typed by hand: "in/" must survive on its way to "in/jane").
[[nodiscard]] QString normalizeHandle(const QString& text, const PlatformSpec& spec,
                                      bool keepTrailingSlash = false);

// "?" for a blank name; else the first letter of the first word and, with two or more words,
// of the last, upper-cased.
[[nodiscard]] QString initials(const QString& name);

// The handle without a leading "in/" or "company/".
[[nodiscard]] QString displayHandle(const QString& handle);

// The public profile address of a handle on `platform` (any case); empty for platforms without
// one (Facebook, news, others) and for an empty handle.
[[nodiscard]] QString externalUrl(const QString& platform, const QString& handle);

// "X", "LinkedIn", "Facebook", "Instagram", "YouTube", "TikTok", "Reddit"; the value otherwise.
[[nodiscard]] QString platformLabel(const QString& platform);
// The activity filter's labels: "ALL" "All", "TWITTER" "X", "YOUTUBE" "YouTube", "NEWS" "News";
// the value otherwise.
[[nodiscard]] QString filterLabel(const QString& platform);
// "Tweet", "News mention", "YouTube video"; "Post" otherwise.
[[nodiscard]] QString sourceLabel(const QString& source);

// The activity window in whole days, halves away from zero.
[[nodiscard]] qint64 windowDays(qint64 hours);
// N followed by `singular`, with "s" unless N is 1: "1 channel", "3 channels".
[[nodiscard]] QString counted(qint64 count, const QString& singular);

// The age of `time` against `now`: "just now" under a minute (and in the future), "5m ago",
// "3h ago", "2d ago", up to four weeks "3w ago", then whole 30-day months "2mo ago".
[[nodiscard]] QString activityAge(const Timestamp& time, const Timestamp& now);

// `text` cut to its first `limit` UTF-16 units followed by "..." when longer.
[[nodiscard]] QString cutText(const QString& text, qsizetype limit);

} // namespace CompetitorText
