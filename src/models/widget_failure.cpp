#include "models/widget_failure.h"

#include <QStringList>

QString WidgetFailure::displayName() const
{
    const QString trimmedTitle = title ? title->trimmed() : QString();
    if (!trimmedTitle.isEmpty()) {
        return trimmedTitle;
    }
    QString spaced = moduleId.trimmed();
    spaced.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words) {
        word[0] = word[0].toUpper();
    }
    // An id of only separators counts as empty as well.
    return words.isEmpty() ? QStringLiteral("A card") : words.join(QLatin1Char(' '));
}

QString WidgetFailure::cardKey() const
{
    return shapeId && !shapeId->isEmpty() ? *shapeId : moduleId;
}
