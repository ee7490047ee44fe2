#include "models/connection_stream_settings.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ConnectionStreamSettings ConnectionStreamSettings::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    using JsonRead::truncatedNumber;
    requireObject(json);
    QList<BoundDecisionSummary> decisions;
    JsonRead::forEachObject(json, "boundDecisions", [&](const Json& element) {
        decisions.append(BoundDecisionSummary::fromJson(element));
    });
    return ConnectionStreamSettings({
        .id = optionalText(json, "id"),
        .connectionId = optionalText(json, "connectionId"),
        .kind = strictText(json, "kind", QStringLiteral("WEBHOOK")),
        .provider = strictText(json, "provider"),
        .source = strictText(json, "source"),
        .schemaTag = strictText(json, "schemaTag"),
        .webhookMode = strictText(json, "webhookMode", QStringLiteral("AGGREGATED")),
        .aggregationWindowMinutes = truncatedNumber(json, "aggregationWindowMinutes").value_or(10),
        .cadenceMinutes = truncatedNumber(json, "cadenceMinutes").value_or(60),
        .status = strictText(json, "status", QStringLiteral("ACTIVE")),
        .watchedSurfaces = JsonRead::textElements(json, "watchedSurfaces"),
        .places = JsonRead::textElements(json, "places"),
        .messagingBehavior = trueOnlyFlag(json, "messagingBehavior"),
        .boundDecisions = std::move(decisions),
    });
}

bool ConnectionStreamSettings::isPollKind() const
{
    return m_f.kind == u"POLL" || m_f.kind == u"CLOCK";
}

bool ConnectionStreamSettings::isWebhookKind() const
{
    return m_f.kind == u"WEBHOOK" || m_f.kind == u"PUSH";
}

bool ConnectionStreamSettings::isAggregated() const
{
    return m_f.webhookMode == u"AGGREGATED";
}

ConnectionStreamSettings ConnectionStreamSettings::copyWith(const Edits& edits) const
{
    Fields fields = m_f;
    if (edits.webhookMode) {
        fields.webhookMode = *edits.webhookMode;
    }
    if (edits.aggregationWindowMinutes) {
        fields.aggregationWindowMinutes = *edits.aggregationWindowMinutes;
    }
    if (edits.cadenceMinutes) {
        fields.cadenceMinutes = *edits.cadenceMinutes;
    }
    if (edits.watchedSurfaces) {
        fields.watchedSurfaces = *edits.watchedSurfaces;
    }
    return ConnectionStreamSettings(std::move(fields));
}
