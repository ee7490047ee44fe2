#include "utils/task_visuals.h"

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
    QStringList words = QString(status).replace(QLatin1Char('_'), QLatin1Char(' '))
                            .split(QLatin1Char(' '));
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
