#include "models/strategy_reference.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

StrategyReference::StrategyReference(QString id, QString name)
    : m_id(std::move(id))
    , m_name(std::move(name))
{
}

StrategyReference StrategyReference::fromJson(const nlohmann::ordered_json& json)
{
    return StrategyReference(JsonRead::anyAsText(json, "id").value_or(QString()),
                             JsonRead::anyAsText(json, "name").value_or(QString()));
}
