#pragma once

#include <QString>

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
