#include "models/strategize_records.h"

#include "utils/json_read.h"

StrategizeGoalEntry StrategizeGoalEntry::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    StrategizeGoalEntry entry;
    entry.goalId = JsonRead::strictText(json, "goalId");
    entry.goalName = JsonRead::strictText(json, "goalName");
    entry.category = JsonRead::strictText(json, "category");
    entry.sessionStatus = JsonRead::strictText(json, "sessionStatus", entry.sessionStatus);
    entry.conversationId = JsonRead::optionalText(json, "conversationId");
    (void)JsonRead::optionalText(json, "strategyId");
    return entry;
}

StartSessionResult StartSessionResult::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    StartSessionResult result;
    result.conversationId = JsonRead::strictText(json, "conversationId");
    (void)JsonRead::optionalText(json, "strategyId");
    (void)JsonRead::optionalText(json, "sessionStatus");
    (void)JsonRead::optionalFlag(json, "existing");
    return result;
}
