#pragma once

#include "utils/timestamp.h"

#include <QMetaType>
#include <QString>

// Levels of the console mirror, least severe first.
enum class LogLevel { debug, info, warning, error };

// One recorded console line. Immutable.
class ConsoleLogEntry final {
public:
    ConsoleLogEntry() = default;
    ConsoleLogEntry(QString message, LogLevel level, Timestamp timestamp)
        : m_message(std::move(message))
        , m_level(level)
        , m_timestamp(timestamp)
    {
    }

    // The line as recorded, with its "[tag] " prefix when it has one.
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] LogLevel level() const { return m_level; }
    // Local time of recording.
    [[nodiscard]] const Timestamp& timestamp() const { return m_timestamp; }

    friend bool operator==(const ConsoleLogEntry&, const ConsoleLogEntry&) = default;

private:
    QString m_message;
    LogLevel m_level = LogLevel::info;
    Timestamp m_timestamp;
};

Q_DECLARE_METATYPE(ConsoleLogEntry)
