#include "models/checkin_library_entry.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

CheckinLibraryEntry CheckinLibraryEntry::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return CheckinLibraryEntry({
        .tag = anyAsText(json, "tag").value_or(QString()),
        .title = anyAsText(json, "title").value_or(QString()),
        .summary = anyAsText(json, "summary").value_or(QString()),
        .category = anyAsText(json, "category").value_or(QString()),
        .cadenceLabel = anyAsText(json, "cadenceLabel").value_or(QString()),
        .imported = trueOnlyFlag(json, "imported"),
    });
}

CheckinLibraryEntry CheckinLibraryEntry::copyWith() const
{
    Fields fields = m_f;
    fields.imported = true;
    return CheckinLibraryEntry(std::move(fields));
}
