#include "utils/task_visuals.h"

#include <QDate>
#include <QDateTime>

#include <QStringList>

QString formatTaskStatus(const QString& status)
{
    const QString key = status.toUpper();
    if (key == QLatin1String("PENDING")) {
        return QStringLiteral("Not started");
    }
    if (key == QLatin1String("IN_PROGRESS")) {
        return QStringLiteral("Working on it");
    }
    if (key == QLatin1String("BLOCKED")) {
        return QStringLiteral("Stuck");
    }
    if (key == QLatin1String("COMPLETED") || key == QLatin1String("DONE")) {
        return QStringLiteral("Done");
    }
    if (key == QLatin1String("CANCELLED")) {
        return QStringLiteral("Cancelled");
    }
    QStringList words =
        QString(status).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '));
    for (QString& word : words) {
        if (!word.isEmpty()) {
            word = word.left(1).toUpper() + word.mid(1).toLower();
        }
    }
    return words.join(QLatin1Char(' '));
}

TaskStatusTone taskStatusTone(const QString& status)
{
    const QString key = status.toUpper();
    if (key == QLatin1String("COMPLETED") || key == QLatin1String("DONE")) {
        return {TaskStatusTone::Kind::done};
    }
    if (key == QLatin1String("IN_PROGRESS")) {
        return {TaskStatusTone::Kind::inProgress};
    }
    if (key == QLatin1String("BLOCKED")) {
        return {TaskStatusTone::Kind::blocked};
    }
    if (key == QLatin1String("CANCELLED")) {
        return {TaskStatusTone::Kind::tertiaryText};
    }
    return {TaskStatusTone::Kind::secondaryText};
}

namespace {

QDate taskVisualsOwnDay(const Timestamp& time)
{
    const QDateTime held = time.toQDateTime();
    return (time.isUtc() ? held.toUTC() : held.toLocalTime()).date();
}

QDate taskVisualsToday()
{
    return Timestamp::now().toLocal().toQDateTime().toLocalTime().date();
}

} // namespace

std::optional<QString> formatTaskDueDate(const std::optional<Timestamp>& dueDate)
{
    if (!dueDate) {
        return std::nullopt;
    }
    const QDate due = taskVisualsOwnDay(*dueDate);
    const qint64 days = taskVisualsToday().daysTo(due);
    if (days == 0) {
        return QStringLiteral("Today");
    }
    if (days == 1) {
        return QStringLiteral("Tomorrow");
    }
    if (days == -1) {
        return QStringLiteral("Yesterday");
    }
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::number(due.day()) + QLatin1Char(' ') + QLatin1String(kMonths[due.month() - 1]);
}

bool isTaskOverdue(const QString& status, const std::optional<Timestamp>& dueDate)
{
    if (!dueDate) {
        return false;
    }
    const QString upper = status.toUpper();
    if (upper == QLatin1String("COMPLETED") || upper == QLatin1String("CANCELLED") ||
        upper == QLatin1String("BLOCKED")) {
        return false;
    }
    const QDateTime startOfToday = taskVisualsToday().startOfDay();
    return dueDate->toMillisSinceEpoch() < startOfToday.toMSecsSinceEpoch();
}
