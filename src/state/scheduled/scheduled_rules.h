#pragma once

#include "models/project_member.h"
#include "models/routine.h"
#include "models/sequence.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <exception>
#include <optional>

// The texts of the scheduled-work screens (check-ins, follow-up plans, projects, broadcasts)
// that follow from a record alone. Pure; the times are read in the zone their text gives.
namespace ScheduledRules {

// The error text of a failed list load: the HTTP client's message (or "Something went wrong."
// when it has none), else the failure's own text.
[[nodiscard]] QString loadErrorText(const std::exception_ptr& error);

// "Every day at 7:00 AM · Last run 3h ago", or "... · Not run yet".
[[nodiscard]] QString routineScheduleLine(const Routine& routine);

// The steps a plan sends: its steps, or maxSteps when that is set and smaller.
[[nodiscard]] qint64 planStepLimit(qsizetype stepCount, std::optional<qint64> maxSteps);
// "2 touches · 1 person"; the people part only when the plan carries an enrollment count.
[[nodiscard]] QString planCountsLine(const Sequence& plan);
// "Step X of N" with X = currentStep + 1 kept within 1..N; empty when N is below 1.
[[nodiscard]] QString stepProgress(qint64 currentStep, qint64 stepLimit);
// The day a step goes out on: its offset in whole days, rounded down.
[[nodiscard]] qint64 stepDay(qint64 offsetMinutes);
// "1 email", "0 emails".
[[nodiscard]] QString emailCountLabel(qint64 count);
// A library category as words: "real_estate-LEADS" reads "Real Estate Leads", empty "Other".
[[nodiscard]] QString libraryCategoryLabel(const QString& category);

// A broadcast's age at `nowMillis`: "Just now", "5m ago", "3h ago", "2d ago", then the date as
// d/m/yyyy. Empty gives empty; a text that is no ISO-8601 time is given back unchanged.
[[nodiscard]] QString broadcastAge(const QString& iso, qint64 nowMillis);
// "5/3/2025 14:07" in the text's own zone; empty gives empty, unparsable text comes back as is.
[[nodiscard]] QString sagaDateTime(const QString& iso);
// "5 Mar 2025" in the text's own zone; a text that is no date comes back as written.
[[nodiscard]] QString projectDate(const QString& text);

// Linked items of a project grouped by kind: note, routine, sequence, subject, task (those
// present), then the other kinds in the order of their first item; items keep their order.
struct MemberGroup {
    QString kind;
    QString label;
    QList<ProjectMember> members;
};
[[nodiscard]] QList<MemberGroup> groupMembers(const QList<ProjectMember>& members);

// The platform of a broadcast post: its display name, and its lower-case key when it is one of
// the known platforms (twitter, instagram, facebook, linkedin, youtube), else empty.
struct PlatformLook {
    QString name;
    QString knownKey;
};
[[nodiscard]] PlatformLook platformLook(const QString& platform);

// The tone of a saga or post status; `post` reads the post statuses.
enum class StatusTone { success, brand, failure, accent, neutral };
[[nodiscard]] StatusTone statusTone(const QString& status, bool post);
// The status as shown: every "_" a blank.
[[nodiscard]] QString statusLabel(const QString& status);

// The first character of a name in upper case; empty for an empty name.
[[nodiscard]] QString initialOf(const QString& name);

} // namespace ScheduledRules
