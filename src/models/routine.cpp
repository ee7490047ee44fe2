#include "models/routine.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

RoutineStatus RoutineStatusX::fromWire(const std::optional<QString>& text)
{
    const QString upper = text.value_or(QString()).toUpper();
    if (upper == u"SCHEDULED") {
        return RoutineStatus::scheduled;
    }
    if (upper == u"PAUSED") {
        return RoutineStatus::paused;
    }
    if (upper == u"COMPLETED") {
        return RoutineStatus::completed;
    }
    if (upper == u"CANCELLED") {
        return RoutineStatus::cancelled;
    }
    return RoutineStatus::unknown;
}

QString routineStatusName(RoutineStatus status)
{
    switch (status) {
    case RoutineStatus::scheduled:
        return QStringLiteral("RoutineStatus.scheduled");
    case RoutineStatus::paused:
        return QStringLiteral("RoutineStatus.paused");
    case RoutineStatus::completed:
        return QStringLiteral("RoutineStatus.completed");
    case RoutineStatus::cancelled:
        return QStringLiteral("RoutineStatus.cancelled");
    case RoutineStatus::unknown:
        break;
    }
    return QStringLiteral("RoutineStatus.unknown");
}

Routine Routine::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    using JsonRead::truncatedNumber;
    requireObject(json);
    (void)optionalText(json, "timezone");
    (void)truncatedNumber(json, "fireCount");
    return Routine({
        .id = anyAsText(json, "id").value_or(QString()),
        .name = JsonRead::titledText(json, "name", QStringLiteral("Untitled check-in")),
        .status = RoutineStatusX::fromWire(optionalText(json, "status")),
        .description = optionalText(json, "description"),
        .cronExpression = optionalText(json, "cronExpression"),
        .intervalMinutes = truncatedNumber(json, "intervalMinutes"),
        .lastFiredAt = lenientTime(json, "lastFiredAt"),
        .lastErrorMessage = optionalText(json, "lastErrorMessage"),
    });
}
