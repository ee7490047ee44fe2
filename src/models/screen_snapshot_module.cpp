#include "models/screen_snapshot_module.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// Any JSON number, fractions truncated toward zero. A number beyond the range of qint64 is a
// format error rather than an undefined conversion.
qint64 truncatedNumber(const JsonRead::Json& json, const char* key)
{
    const JsonRead::Json* value = JsonRead::find(json, key);
    if (!value) {
        return 0;
    }
    if (value->is_number_float()) {
        const double truncated = std::trunc(value->get<double>());
        // 2^63 is exactly representable; every double below it in magnitude fits.
        constexpr double kLimit = 9223372036854775808.0;
        if (!(truncated >= -kLimit && truncated < kLimit)) {
            throw JsonReadError(JsonReadError::Kind::Format, QString::fromUtf8(key),
                                QStringLiteral("number out of range"));
        }
        return static_cast<qint64>(truncated);
    }
    return JsonRead::strictInt(json, key);
}

} // namespace

ScreenSnapshotModule ScreenSnapshotModule::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return ScreenSnapshotModule({
        .moduleId = strictText(json, "moduleId"),
        .title = strictText(json, "title"),
        .itemCount = truncatedNumber(json, "itemCount"),
        .summary = optionalText(json, "summary"),
        .envelope = JsonObject::copyOf(json, "envelope").value_or(JsonObject()),
    });
}

nlohmann::ordered_json ScreenSnapshotModule::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["moduleId"] = JsonWrite::text(m_f.moduleId);
    json["title"] = JsonWrite::text(m_f.title);
    json["itemCount"] = m_f.itemCount;
    if (m_f.summary) {
        json["summary"] = JsonWrite::text(m_f.summary);
    }
    json["envelope"] = m_f.envelope.json();
    return json;
}
