#include "models/competition_warning.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

CompetitionWarning::CompetitionWarning(QString strategyId, QString reason)
    : m_strategyId(std::move(strategyId))
    , m_reason(std::move(reason))
{
}

CompetitionWarning CompetitionWarning::fromJson(const nlohmann::ordered_json& json)
{
    return CompetitionWarning(JsonRead::anyAsText(json, "strategyId").value_or(QString()),
                              JsonRead::anyAsText(json, "reason").value_or(QString()));
}
