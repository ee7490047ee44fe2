#include "models/console_log_filter.h"

#include "utils/log_redaction.h"

#include <QDateTime>

bool ConsoleLogFilter::passesLevel(LogLevel level, std::optional<LogLevel> minimum)
{
    return !minimum || int(level) >= int(*minimum);
}

QList<ConsoleLogEntry> ConsoleLogFilter::apply(const QList<ConsoleLogEntry>& entries,
                                               std::optional<LogLevel> minimum, const QString& text)
{
    QList<ConsoleLogEntry> visible;
    const QString needle = text.toLower();
    for (const ConsoleLogEntry& entry : entries) {
        if (!passesLevel(entry.level(), minimum)) {
            continue;
        }
        QString masked = redactSensitive(entry.message());
        if (!needle.isEmpty() && !masked.toLower().contains(needle)) {
            continue;
        }
        visible.append(ConsoleLogEntry(std::move(masked), entry.level(), entry.timestamp()));
    }
    return visible;
}

QString ConsoleLogFilter::levelLabel(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return QStringLiteral("DBG");
    case LogLevel::info:
        return QStringLiteral("INF");
    case LogLevel::warning:
        return QStringLiteral("WRN");
    case LogLevel::error:
        return QStringLiteral("ERR");
    }
    return QStringLiteral("INF");
}

QString ConsoleLogFilter::formatTime(const Timestamp& time)
{
    return time.toLocal().toQDateTime().toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString ConsoleLogFilter::copyText(const QList<ConsoleLogEntry>& visible)
{
    QStringList lines;
    lines.reserve(visible.size());
    for (const ConsoleLogEntry& entry : visible) {
        lines.append(formatTime(entry.timestamp()) + QStringLiteral(" [") +
                     levelLabel(entry.level()) + QStringLiteral("] ") + entry.message());
    }
    return lines.join(u'\n');
}
