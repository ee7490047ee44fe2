#pragma once

#include <QRgb>
#include <QString>

// The shared status labels and colours of every task screen.
//
// A tone is a fixed colour or one of two theme text colours, which the caller resolves against
// its theme.
struct TaskStatusTone {
    enum class Kind { fixed, tertiaryText, secondaryText };
    Kind kind = Kind::secondaryText;
    QRgb color = 0;

    [[nodiscard]] bool operator==(const TaskStatusTone&) const = default;
};

// Compared in upper case: "PENDING" "Not started", "IN_PROGRESS" "Working on it", "BLOCKED"
// "Stuck", "COMPLETED" and "DONE" "Done", "CANCELLED" "Cancelled"; any other text with its
// underscores as blanks and each word capitalised ("ON_HOLD" gives "On Hold").
[[nodiscard]] QString formatTaskStatus(const QString& status);
// Done green, in-progress blue, blocked red, cancelled the tertiary text colour, anything else
// the secondary text colour.
[[nodiscard]] TaskStatusTone taskStatusTone(const QString& status);
