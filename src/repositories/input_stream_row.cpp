#include "repositories/input_stream_row.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Trimmed text; nothing when it is absent or empty after trimming.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

// A number made whole by dropping the fraction; anything else, or a number out of range,
// gives nothing.
std::optional<qint64> lenientTruncated(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    try {
        return JsonRead::truncatedNumber(object, key);
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

} // namespace

InputStreamRowStatus inputStreamRowStatusFromWire(const std::optional<QString>& text)
{
    const QString upper = text.value_or(QString()).toUpper();
    if (upper == u"PAUSED") {
        return InputStreamRowStatus::paused;
    }
    if (upper == u"FAILED") {
        return InputStreamRowStatus::failed;
    }
    if (upper == u"ARCHIVED") {
        return InputStreamRowStatus::archived;
    }
    return InputStreamRowStatus::active;
}

QString inputStreamRowStatusWire(InputStreamRowStatus status)
{
    switch (status) {
    case InputStreamRowStatus::active:
        return QStringLiteral("ACTIVE");
    case InputStreamRowStatus::paused:
        return QStringLiteral("PAUSED");
    case InputStreamRowStatus::failed:
        return QStringLiteral("FAILED");
    case InputStreamRowStatus::archived:
        return QStringLiteral("ARCHIVED");
    }
    return QStringLiteral("ACTIVE");
}

InputStreamRow InputStreamRow::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);

    // Kept by the service, unused here; a wrong type still fails the row.
    (void)optionalText(json, "schemaTag");
    (void)optionalNumber(json, "failureCount");

    Fields f;
    f.id = anyAsText(json, "id").value_or(QString());
    const std::optional<QString> providerText = anyAsText(json, "provider");
    f.source = anyAsText(json, "source").value_or(QString());
    f.name = anyAsText(json, "name").value_or(QString()).trimmed();
    if (f.name.isEmpty()) {
        const QString provider = providerText.value_or(QString());
        f.name = f.source.isEmpty() ? provider : provider + QStringLiteral(": ") + f.source;
    }
    f.displayName = trimmedOrNone(optionalText(json, "displayName"));
    f.description = trimmedOrNone(optionalText(json, "description"));
    f.provider = inputStreamProviderFromWire(providerText);
    f.kind = inputStreamKindFromWire(anyAsText(json, "kind"));
    f.status = inputStreamRowStatusFromWire(anyAsText(json, "status"));
    f.cadenceMinutes = truncatedNumber(json, "cadenceMinutes");
    if (const Json* config = lenientObject(json, "config")) {
        if (const Json* mode = find(*config, "webhookMode"); mode && mode->is_string()) {
            f.webhookMode = inputStreamWebhookModeFromWire(lenientText(*config, "webhookMode"));
        }
        f.aggregationWindowMinutes = lenientTruncated(*config, "aggregationWindowMinutes");
    }
    f.subjectId = optionalText(json, "subjectId");
    if (const Json* subject = lenientObject(json, "subject")) {
        readNested("subject",
                   [&] { f.subjectName = trimmedOrNone(optionalText(*subject, "name")); });
    }
    f.tags = textFormList(json, "tags");
    f.lastError = optionalText(json, "lastError");
    f.trackingBehavior = trueOnlyFlag(json, "trackingBehavior");
    if (const Json* bound = find(json, "boundDecisions"); bound && !bound->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("boundDecisions"),
                            QStringLiteral("expected a list, found %1").arg(typeName(*bound)));
    }
    forEachObject(json, "boundDecisions", [&](const Json& element) {
        f.boundDecisions.append(BoundDecisionSummary::fromJson(element));
    });
    return InputStreamRow(std::move(f));
}
