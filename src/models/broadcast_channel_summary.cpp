#include "models/broadcast_channel_summary.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<BroadcastChannelSummary>
BroadcastChannelSummary::fromJson(const nlohmann::ordered_json& json)
{
    auto platform = JsonRead::optionalText(json, "platform");
    const auto count = JsonRead::truncatedNumber(json, "count");
    auto mode = JsonRead::optionalText(json, "mode");
    if (!platform || !count || !mode) {
        return std::nullopt;
    }
    return BroadcastChannelSummary(std::move(*platform), *count, std::move(*mode));
}
