#include "models/slide_content_summary_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SlideContentSummaryV1 SlideContentSummaryV1::fromJson(const nlohmann::ordered_json& json)
{
    return SlideContentSummaryV1({
        .heading = JsonRead::optionalText(json, "heading"),
        .subheading = JsonRead::optionalText(json, "subheading"),
        .bulletCount = JsonRead::truncatedNumber(json, "bulletCount"),
    });
}
