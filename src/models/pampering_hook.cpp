#include "models/pampering_hook.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

PamperingHook PamperingHook::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    PamperingHook hook;
    hook.text = JsonRead::strictText(json, "text");
    double confidence = JsonRead::optionalNumber(json, "confidence").value_or(0.0);
    if (confidence > 1) {
        confidence /= 100.0;
    }
    hook.confidence = confidence;
    hook.source = JsonRead::strictText(json, "source");
    return hook;
}

QList<PamperingHook> PamperingHook::listFrom(const nlohmann::ordered_json& list)
{
    QList<PamperingHook> hooks;
    if (!list.is_array()) {
        return hooks;
    }
    for (const auto& item : list) {
        if (!item.is_object()) {
            continue;
        }
        if (auto hook = JsonRead::tryFromJson<PamperingHook>(item)) {
            hooks.append(*hook);
        }
    }
    return hooks;
}

QList<PamperingHook> PamperingHook::filterAndCap(const QList<PamperingHook>& hooks, double minimum)
{
    QList<PamperingHook> kept;
    for (const PamperingHook& hook : hooks) {
        // A small tolerance: 60 read as a percentage is 0.6 within rounding.
        if (hook.confidence + 1e-9 >= minimum) {
            kept.append(hook);
            if (kept.size() == 3) {
                break;
            }
        }
    }
    return kept;
}
