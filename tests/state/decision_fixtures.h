#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

// Standing rules as the service sends them, for the controller and page tests.
namespace DecisionFixtures {

using Json = nlohmann::ordered_json;

inline Json action(const std::string& id, const std::string& prose, int order,
                   bool requiresApproval = true)
{
    return Json{{"id", id},
                {"prose", prose},
                {"relevanceScore", 6},
                {"sortOrder", order},
                {"requiresApproval", requiresApproval}};
}

inline Json rule(const std::string& id, const std::string& condition,
                 const std::string& status = "ACTIVE", Json boundTo = Json::array(),
                 Json actions = Json::array())
{
    return Json{{"id", id},
                {"condition", condition},
                {"status", status},
                {"priority", "MEDIUM"},
                {"actions", std::move(actions)},
                {"boundTo", std::move(boundTo)},
                {"alertsOperator", false},
                {"origin", "TOVIA_AUTHORING"},
                {"createdAt", "2025-04-10T06:00:00Z"},
                {"updatedAt", "2025-04-11T11:00:00Z"}};
}

inline Json threeActions()
{
    return Json::array({action("a1", "Draft a reply", 0), action("a2", "Tell the team", 1, false),
                        action("a3", "Log it", 2)});
}

inline Json envelope(Json data)
{
    return Json{{"status", "success"}, {"data", std::move(data)}};
}

inline Json page(Json items, int page = 1, int total = -1, int limit = 25)
{
    const int count = total < 0 ? int(items.size()) : total;
    const int pages = (count + limit - 1) / limit;
    return envelope(Json{{"items", std::move(items)},
                         {"pagination",
                          {{"page", page},
                           {"limit", limit},
                           {"total", count},
                           {"totalPages", pages < 1 ? 1 : pages},
                           {"hasNext", page < pages},
                           {"hasPrevious", page > 1}}}});
}

} // namespace DecisionFixtures
