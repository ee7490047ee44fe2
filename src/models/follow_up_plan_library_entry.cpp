#include "models/follow_up_plan_library_entry.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

FollowUpPlanLibraryEntry FollowUpPlanLibraryEntry::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return FollowUpPlanLibraryEntry({
        .tag = anyAsText(json, "tag").value_or(QString()),
        .title = anyAsText(json, "title").value_or(QString()),
        .summary = anyAsText(json, "summary").value_or(QString()),
        .category = anyAsText(json, "category").value_or(QString()),
        .stepCount = JsonRead::truncatedNumber(json, "stepCount").value_or(0),
        .imported = trueOnlyFlag(json, "imported"),
    });
}

FollowUpPlanLibraryEntry FollowUpPlanLibraryEntry::copyWith() const
{
    Fields fields = m_f;
    fields.imported = true;
    return FollowUpPlanLibraryEntry(std::move(fields));
}
