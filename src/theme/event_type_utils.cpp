#include "theme/event_type_utils.h"

namespace {
struct TypeColors {
    QRgb start;
    QRgb end;
    QRgb indicator;
};

TypeColors colorsOf(EventType type)
{
    switch (type) {
    case EventType::Event:
        return {0xFF4299E1, 0xFF90CDF4, 0xFF42A5F5};
    case EventType::Deadline:
        return {0xFFE53E3E, 0xFFFC8181, 0xFFEF5350};
    case EventType::Milestone:
        return {0xFF9F7AEA, 0xFFC3A6FF, 0xFFAB47BC};
    case EventType::Reminder:
        return {0xFFED8936, 0xFFFBD38D, 0xFFFFA726};
    case EventType::ContentPost:
        return {0xFF38A169, 0xFF68D391, 0xFF66BB6A};
    case EventType::Meeting:
        return {0xFF3182CE, 0xFF63B3ED, 0xFF1E88E5};
    case EventType::TaskDue:
        return {0xFFD69E2E, 0xFFF6E05E, 0xFFFFCA28};
    case EventType::Automation:
        return {0xFF667EEA, 0xFF764BA2, 0xFF5C6BC0};
    case EventType::Political:
        return {0xFFE53E3E, 0xFFFC8181, 0xFFEF5350};
    case EventType::Social:
        return {0xFF3182CE, 0xFF63B3ED, 0xFF42A5F5};
    case EventType::Content:
        return {0xFF38A169, 0xFF68D391, 0xFF66BB6A};
    case EventType::Special:
        return {0xFFD69E2E, 0xFFF6E05E, 0xFFFFA726};
    case EventType::Religious:
        return {0xFF805AD5, 0xFFB794F6, 0xFFAB47BC};
    case EventType::Patriotic:
        return {0xFFE53E3E, 0xFFFC8181, 0xFFEF5350};
    }
    return {0xFFD69E2E, 0xFFF6E05E, 0xFFFFA726};
}
} // namespace

QList<QColor> EventTypeUtils::getEventTypeGradient(EventType type)
{
    const TypeColors colors = colorsOf(type);
    return {QColor::fromRgba(colors.start), QColor::fromRgba(colors.end)};
}

QColor EventTypeUtils::getCalendarIndicatorColor(EventType type)
{
    return QColor::fromRgba(colorsOf(type).indicator);
}
