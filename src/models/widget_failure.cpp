#include "models/widget_failure.h"

#include "utils/json_read.h"

#include <QStringList>

#include <nlohmann/json.hpp>

std::optional<WidgetFailure> WidgetFailure::fromEventJson(const nlohmann::ordered_json& json)
{
    if (!json.is_object() || !JsonRead::nestsWithin(json)) {
        return std::nullopt;
    }
    try {
        WidgetFailure failure;
        failure.moduleId = JsonRead::anyAsText(json, "module").value_or(QString());
        failure.shapeId = JsonRead::optionalText(json, "shapeId");
        failure.title = JsonRead::optionalText(json, "title");
        const auto* error = JsonRead::find(json, "error");
        const auto reason =
            error ? JsonRead::anyAsText(json, "error") : JsonRead::anyAsText(json, "message");
        failure.message = reason && !reason->trimmed().isEmpty() ? *reason : kDefaultMessage;
        return failure;
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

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
