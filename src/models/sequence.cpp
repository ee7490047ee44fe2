#include "models/sequence.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

SequenceStatus SequenceStatusX::fromWire(const std::optional<QString>& text)
{
    const QString upper = text.value_or(QString()).toUpper();
    if (upper == u"ACTIVE") {
        return SequenceStatus::active;
    }
    if (upper == u"PAUSED") {
        return SequenceStatus::paused;
    }
    if (upper == u"ARCHIVED") {
        return SequenceStatus::archived;
    }
    return SequenceStatus::unknown;
}

QString sequenceStatusName(SequenceStatus status)
{
    switch (status) {
    case SequenceStatus::active:
        return QStringLiteral("SequenceStatus.active");
    case SequenceStatus::paused:
        return QStringLiteral("SequenceStatus.paused");
    case SequenceStatus::archived:
        return QStringLiteral("SequenceStatus.archived");
    case SequenceStatus::unknown:
        break;
    }
    return QStringLiteral("SequenceStatus.unknown");
}

Sequence Sequence::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    using JsonRead::truncatedNumber;
    requireObject(json);

    QList<SequenceStep> steps;
    JsonRead::forEachObject(
        json, "steps", [&](const Json& element) { steps.append(SequenceStep::fromJson(element)); });
    std::stable_sort(steps.begin(), steps.end(), [](const SequenceStep& a, const SequenceStep& b) {
        return a.order() < b.order();
    });

    std::optional<qint64> enrollmentCount;
    if (const Json* count = lenientObject(json, "_count")) {
        readNested("_count", [&] { enrollmentCount = truncatedNumber(*count, "enrollments"); });
    }

    return Sequence({
        .id = anyAsText(json, "id").value_or(QString()),
        .name = JsonRead::titledText(json, "name", QStringLiteral("Untitled plan")),
        .status = SequenceStatusX::fromWire(optionalText(json, "status")),
        .description = optionalText(json, "description"),
        .steps = std::move(steps),
        .stopOnReply = optionalFlag(json, "stopOnReply").value_or(true),
        .maxSteps = truncatedNumber(json, "maxSteps"),
        .enrollmentCount = enrollmentCount,
    });
}
