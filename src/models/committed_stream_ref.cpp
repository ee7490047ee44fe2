#include "models/committed_stream_ref.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<CommittedStreamRef> CommittedStreamRef::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto id = optionalText(json, "id");
    auto label = optionalText(json, "label");
    if (!id || !label) {
        return std::nullopt;
    }
    return CommittedStreamRef({
        .id = std::move(*id),
        .label = std::move(*label),
        .provider = strictText(json, "provider"),
        .cadenceMinutes = optionalInt(json, "cadenceMinutes"),
        .cadenceLabel = optionalText(json, "cadenceLabel"),
    });
}

bool CommittedStreamRef::isCalendar() const
{
    return m_f.provider.contains(QLatin1String("calendar"), Qt::CaseSensitive);
}
