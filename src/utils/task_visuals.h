#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <optional>

// The shared status labels and tones of every task screen.
//
// A tone names a status colour (done, in progress, blocked; the theme's DataColours::taskStatus)
// or one of two theme text colours; the caller resolves it against its theme.
struct TaskStatusTone {
    enum class Kind { done, inProgress, blocked, tertiaryText, secondaryText };
    Kind kind = Kind::secondaryText;

    [[nodiscard]] bool operator==(const TaskStatusTone&) const = default;
};

// Compared in upper case: "PENDING" "Not started", "IN_PROGRESS" "Working on it", "BLOCKED"
// "Stuck", "COMPLETED" and "DONE" "Done", "CANCELLED" "Cancelled"; any other text with its
// underscores as blanks and each word capitalised ("ON_HOLD" gives "On Hold").
[[nodiscard]] QString formatTaskStatus(const QString& status);
// Done green, in-progress blue, blocked red, cancelled the tertiary text colour, anything else
// the secondary text colour.
[[nodiscard]] TaskStatusTone taskStatusTone(const QString& status);

// The caption of a due date against today (Clock, local time): "Today", "Tomorrow",
// "Yesterday", else the day and the month's abbreviation ("7 Mar"); none without a due date.
// The due date's own calendar day counts (its UTC day for a UTC time); days are calendar days,
// so a daylight-saving change does not shift the caption.
[[nodiscard]] std::optional<QString> formatTaskDueDate(const std::optional<Timestamp>& dueDate);
// Whether a task with this status and due date is overdue: it has a due date before the start of
// today (local midnight) and its status, upper-cased, is none of COMPLETED, CANCELLED, BLOCKED.
[[nodiscard]] bool isTaskOverdue(const QString& status, const std::optional<Timestamp>& dueDate);
