#pragma once

#include "models/console_log_entry.h"

#include <QList>
#include <QString>

#include <optional>

// What the developer console shows of the console mirror: the entries at or above a minimum
// level whose masked text contains the filter text (case-insensitive, plain substring), with
// credentials masked (redactSensitive) both for the screen and for the clipboard. The mirror
// keeps its lines redacted already; masking here again also covers entries made elsewhere.
class ConsoleLogFilter final {
public:
    ConsoleLogFilter() = delete;

    // No minimum level: every level passes.
    [[nodiscard]] static bool passesLevel(LogLevel level, std::optional<LogLevel> minimum);
    // The visible entries, oldest first, their texts masked.
    [[nodiscard]] static QList<ConsoleLogEntry> apply(const QList<ConsoleLogEntry>& entries,
                                                      std::optional<LogLevel> minimum,
                                                      const QString& text);

    // "INF", "WRN", "ERR".
    [[nodiscard]] static QString levelLabel(LogLevel level);
    // Local time as HH:MM:SS.mmm on a 24-hour clock.
    [[nodiscard]] static QString formatTime(const Timestamp& time);
    // "<time> [<label>] <text>" per entry, joined by line feeds, no trailing one. Expects the
    // entries as apply() gives them (already masked).
    [[nodiscard]] static QString copyText(const QList<ConsoleLogEntry>& visible);
};
