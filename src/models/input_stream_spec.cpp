#include "models/input_stream_spec.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// A JSON number truncated toward zero. Any other type is a type error; a number beyond 64 bits
// is a format error rather than an overflowing cast.
std::optional<qint64> optionalMinutes(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throw JsonReadError(
            JsonReadError::Kind::Type, QString::fromUtf8(key),
            QStringLiteral("expected a number, found %1").arg(JsonRead::typeName(*value)));
    }
    const auto outOfRange = [key] {
        return JsonReadError(JsonReadError::Kind::Format, QString::fromUtf8(key),
                             QStringLiteral("number of minutes out of range"));
    };
    if (value->is_number_unsigned()) {
        if (value->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            throw outOfRange();
        }
        return value->get<qint64>();
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    // 2^63 is exactly representable; anything at or beyond it would overflow the cast.
    constexpr double kLimit = 9223372036854775808.0;
    const double truncated = std::trunc(value->get<double>());
    if (!(truncated >= -kLimit && truncated < kLimit)) {
        throw outOfRange();
    }
    return static_cast<qint64>(truncated);
}

} // namespace

InputStreamProposalDisposition
inputStreamProposalDispositionFromWire(const std::optional<QString>& text)
{
    return text && text->toLower() == u"update" ? InputStreamProposalDisposition::update
                                                : InputStreamProposalDisposition::create;
}

QString enumText(InputStreamProposalDisposition disposition)
{
    return disposition == InputStreamProposalDisposition::update
               ? QStringLiteral("InputStreamProposalDisposition.update")
               : QStringLiteral("InputStreamProposalDisposition.create");
}

InputStreamSpec InputStreamSpec::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    std::optional<InputStreamWebhookMode> webhookMode;
    if (const std::optional<QString> mode = optionalText(json, "webhookMode")) {
        webhookMode = inputStreamWebhookModeFromWire(mode);
    }
    return InputStreamSpec({
        .name = anyAsText(json, "name").value_or(QString()),
        .provider = inputStreamProviderFromWire(optionalText(json, "provider")),
        .source = anyAsText(json, "source").value_or(QString()),
        .kind = inputStreamKindFromWire(optionalText(json, "kind")),
        .cadenceMinutes = optionalMinutes(json, "cadenceMinutes"),
        .webhookMode = webhookMode,
        .aggregationWindowMinutes = optionalMinutes(json, "aggregationWindowMinutes"),
        .subjectId = optionalText(json, "subjectId"),
        .tags = textFormList(json, "tags"),
        .updatesStreamId = optionalText(json, "updatesStreamId"),
    });
}

nlohmann::ordered_json InputStreamSpec::toJson() const
{
    auto json = Json::object();
    json["name"] = JsonWrite::text(m_f.name);
    json["provider"] = JsonWrite::text(inputStreamProviderWire(m_f.provider));
    json["source"] = JsonWrite::text(m_f.source);
    json["kind"] = JsonWrite::text(inputStreamKindWire(m_f.kind));
    if (m_f.cadenceMinutes) {
        json["cadenceMinutes"] = *m_f.cadenceMinutes;
    }
    if (m_f.webhookMode) {
        json["webhookMode"] = JsonWrite::text(inputStreamWebhookModeWire(*m_f.webhookMode));
    }
    if (m_f.aggregationWindowMinutes) {
        json["aggregationWindowMinutes"] = *m_f.aggregationWindowMinutes;
    }
    if (m_f.subjectId) {
        json["subjectId"] = JsonWrite::text(*m_f.subjectId);
    }
    json["tags"] = JsonWrite::textList(m_f.tags);
    if (m_f.updatesStreamId) {
        json["updatesStreamId"] = JsonWrite::text(*m_f.updatesStreamId);
    }
    return json;
}

InputStreamSpec InputStreamSpec::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    if (changes.name) {
        f.name = *changes.name;
    }
    if (changes.source) {
        f.source = *changes.source;
    }
    if (changes.cadenceMinutes) {
        f.cadenceMinutes = changes.cadenceMinutes;
    }
    return InputStreamSpec(std::move(f));
}
