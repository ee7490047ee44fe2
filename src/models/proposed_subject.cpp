#include "models/proposed_subject.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ProposedSubject ProposedSubject::fromJson(const nlohmann::ordered_json& json)
{
    using JsonRead::anyAsText;
    return ProposedSubject({
        .name = anyAsText(json, "name").value_or(QString()),
        .kind = anyAsText(json, "kind").value_or(QString()),
        .reason = anyAsText(json, "reason").value_or(QString()),
    });
}
