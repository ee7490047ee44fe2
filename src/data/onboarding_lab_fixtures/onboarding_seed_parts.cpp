#include "data/onboarding_lab_fixtures/onboarding_seed_parts.h"

namespace OnboardingSeedParts {

Json daysAhead(int days)
{
    return isoDateDaysFromNow(days).toStdString();
}

Json cadences(std::initializer_list<int> minutes)
{
    Json options = Json::array();
    for (const int value : minutes) {
        const char* label = value == 60    ? "Every hour"
                            : value == 180 ? "Every 3 hours"
                            : value == 360 ? "Every 6 hours"
                                           : "Once a day";
        options.push_back({{"label", label}, {"value", value}});
    }
    return options;
}

Json texts(std::initializer_list<const char*> items)
{
    Json list = Json::array();
    for (const char* item : items) {
        list.push_back(item);
    }
    return list;
}

Json subject(const std::string& id, const std::string& label, const char* kind)
{
    return {{"id", id}, {"label", label}, {"kind", kind}, {"picked", true}};
}

Json competitor(const std::string& id, const std::string& name, const std::string& handle,
                const std::string& angle, bool picked)
{
    return {{"id", id}, {"name", name}, {"handle", handle}, {"angle", angle}, {"picked", picked}};
}

Json importantDate(const std::string& id, const std::string& label, int days)
{
    return {{"id", id}, {"label", label}, {"date", daysAhead(days)}, {"picked", true}};
}

Json goal(const std::string& goalId, const std::string& title, const std::string& intent,
          const std::string& metric, const std::string& rationale)
{
    const bool watch = goalId.rfind("goal-watch-", 0) == 0;
    return {{"goalId", goalId}, {"title", title},         {"nlIntent", intent},
            {"metric", metric}, {"rationale", rationale}, {"lane", watch ? "WATCH" : "MACHINERY"},
            {"picked", true}};
}

Json connectionRow(const char* provider, const char* displayName, const std::string& why,
                   Json goalIds)
{
    return {{"provider", provider},
            {"displayName", displayName},
            {"why", why},
            {"forGoalIds", std::move(goalIds)},
            {"maturity", "shipped"}};
}

Json watchSection(const char* key, const std::string& title, const char* kind, Json row)
{
    return {{"key", key}, {"title", title}, {"kind", kind}, {"rows", Json::array({row})}};
}

Json watchRow(const std::string& candidateId, const std::string& label,
              const std::string& identifier, const std::string& rationale, int cadence,
              Json options, Json goalIds)
{
    return {{"candidateId", candidateId},       {"label", label},
            {"identifier", identifier},         {"rationale", rationale},
            {"defaultCadenceMinutes", cadence}, {"cadenceOptions", std::move(options)},
            {"forGoalIds", std::move(goalIds)}};
}

Json planSheets(int replyWindow, const char* tone, Json contentGoalIds, int step1, int step2,
                int step3, const std::string& question, Json options, const std::string& answer)
{
    const std::string firstContentGoal = contentGoalIds.at(0).get<std::string>();
    return Json::array(
        {{{"sheetId", "goal:goal-machinery-1"},
          {"template", "generic"},
          {"title", "Reply drafting plan"},
          {"goalIds", Json::array({"goal-machinery-1"})},
          {"strategyId", "strategy-goal-machinery-1"},
          {"rows", Json::array({{{"key", "reply_window"},
                                 {"type", "threshold"},
                                 {"label", "Draft a reply within (minutes)"},
                                 {"value", replyWindow},
                                 {"editableKeys", Json::array({"value"})}},
                                {{"key", "tone"},
                                 {"type", "choice"},
                                 {"label", "Voice to draft in"},
                                 {"value", tone},
                                 {"editableKeys", Json::array({"value"})}}})},
          {"questions",
           Json::array({{{"key", "auto_send"},
                         {"label", "Should I ever send without your approval?"},
                         {"kind", "choice"},
                         {"options",
                          Json::array({"Always ask first", "Send routine replies automatically"})},
                         {"answer", "Always ask first"}}})}},
         {{"sheetId", "content-plan"},
          {"template", "content-plan"},
          {"title", "Weekly content plan"},
          {"goalIds", std::move(contentGoalIds)},
          {"strategyId", "strategy-" + firstContentGoal},
          {"rows", Json::array({{{"key", "posts_per_week"},
                                 {"type", "ladder"},
                                 {"label", "Posts to draft each week"},
                                 {"params", {{"step1", step1}, {"step2", step2}, {"step3", step3}}},
                                 {"editableKeys", Json::array({"params"})}}})},
          {"questions", question.empty() ? Json::array()
                                         : Json::array({{{"key", "tone_appetite"},
                                                         {"label", question},
                                                         {"kind", "choice"},
                                                         {"options", std::move(options)},
                                                         {"answer", answer}}})}}});
}

Json flagRule(const char* key, const std::string& condition, const char* matters, Json streams,
              const char* action)
{
    return {{"key", key},         {"condition", condition},
            {"matters", matters}, {"streams", std::move(streams)},
            {"action", action},   {"selected", true}};
}

Json skipRule(const char* key, const std::string& condition, Json streams)
{
    return {{"key", key},
            {"condition", condition},
            {"streams", std::move(streams)},
            {"selected", true}};
}

Json personaConnection(const char* provider, bool recommended, const std::string& rationale,
                       const char* requirement)
{
    return {{"provider", provider},
            {"recommended", recommended},
            {"rationale", rationale},
            {"requirement", requirement}};
}

Json researchSubsteps(const std::string& background, Json backgroundClaims,
                      const std::string& activity, Json activityClaims,
                      const std::string& landscape, Json landscapeClaims,
                      const std::string& audience, Json audienceClaims)
{
    const auto substep = [](const char* id, const char* title, const char* description,
                            const std::string& findings, Json claims) {
        return Json{{"id", id},
                    {"title", title},
                    {"description", description},
                    {"findings", findings},
                    {"candidates", std::move(claims)}};
    };
    return Json::array(
        {substep("personal_background", "Your background", "What I found about your history.",
                 background, std::move(backgroundClaims)),
         substep("recent_activity", "Recent activity", "What you have been posting and saying.",
                 activity, std::move(activityClaims)),
         substep("competitive_landscape", "Who you compete with", "Who else is in your space.",
                 landscape, std::move(landscapeClaims)),
         substep("audience", "Who follows you", "What I could tell about your audience.", audience,
                 std::move(audienceClaims))});
}

Json ingestionRow(const char* connector, int count, const std::string& what)
{
    return {{"connector", connector},
            {"state", "done"},
            {"count", count},
            {"label", "Read " + std::to_string(count) + " " + what}};
}

Json trackingSection(const char* key, const std::string& title, Json goalIds,
                     const std::string& line, Json connect, Json rows)
{
    Json section = {{"key", key},
                    {"title", title},
                    {"helpsWithGoalIds", std::move(goalIds)},
                    {"helpsWithLine", line}};
    if (connect.is_object()) {
        for (auto& [name, value] : connect.items()) {
            section[name] = std::move(value);
        }
    }
    section["rows"] = std::move(rows);
    return section;
}

Json singleConnect(const char* provider, const char* displayName, bool connected)
{
    return {{"connectMode", "single"},
            {"connectProviders", Json::array({{{"provider", provider},
                                               {"displayName", displayName},
                                               {"connected", connected}}})}};
}

Json trackRow(const std::string& rowId, const std::string& source, Json identifier, Json cadence,
              Json options, const std::string& why)
{
    return {{"rowId", rowId},
            {"source", source},
            {"identifier", std::move(identifier)},
            {"cadenceMinutes", std::move(cadence)},
            {"cadenceOptions", std::move(options)},
            {"why", why}};
}

Json dateRow(const std::string& rowId, const std::string& title, int days, const char* recurrence,
             const std::string& why)
{
    return {{"rowId", rowId},
            {"title", title},
            {"date", daysAhead(days)},
            {"recurrence", recurrence},
            {"why", why}};
}

Json catalogEntry(const char* key, const char* title, const std::string& line)
{
    return {{"key", key}, {"title", title}, {"line", line}, {"mode", "connect"}};
}

Json decisionGroup(const char* key, const std::string& title, Json rows)
{
    return {{"key", key}, {"title", title}, {"rows", std::move(rows)}};
}

Json decisionRow(const std::string& rowKey, const std::string& condition, const char* severity,
                 Json streams, Json actions)
{
    return {{"rowKey", rowKey},
            {"condition", condition},
            {"severity", severity},
            {"streams", std::move(streams)},
            {"actions", std::move(actions)}};
}

} // namespace OnboardingSeedParts
