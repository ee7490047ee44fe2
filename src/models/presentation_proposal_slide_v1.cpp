#include "models/presentation_proposal_slide_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

PresentationProposalSlideV1
PresentationProposalSlideV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    return PresentationProposalSlideV1({
        .heading = optionalText(json, "heading"),
        .subheading = optionalText(json, "subheading"),
        .bullets = JsonRead::textElements(json, "bullets"),
        .notes = optionalText(json, "notes"),
    });
}
