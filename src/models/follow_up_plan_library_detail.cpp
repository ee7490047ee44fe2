#include "models/follow_up_plan_library_detail.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

FollowUpPlanLibraryDetail FollowUpPlanLibraryDetail::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    QList<FollowUpPlanLibraryStep> steps;
    JsonRead::forEachObject(json, "steps", [&](const Json& element) {
        steps.append(FollowUpPlanLibraryStep::fromJson(element));
    });
    std::stable_sort(steps.begin(), steps.end(),
                     [](const FollowUpPlanLibraryStep& a, const FollowUpPlanLibraryStep& b) {
                         return a.order() < b.order();
                     });
    return FollowUpPlanLibraryDetail({
        .title = anyAsText(json, "title").value_or(QString()),
        .summary = anyAsText(json, "summary").value_or(QString()),
        .category = anyAsText(json, "category").value_or(QString()),
        .stopOnReply = optionalFlag(json, "stopOnReply").value_or(true),
        .steps = std::move(steps),
    });
}
