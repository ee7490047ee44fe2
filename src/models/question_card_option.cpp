#include "models/question_card_option.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<QuestionCardOption> QuestionCardOption::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    if (!find(json, "value") || !find(json, "label")) {
        return std::nullopt;
    }
    auto value = requiredText(json, "value");
    auto label = requiredText(json, "label");
    return QuestionCardOption(std::move(value), std::move(label),
                              optionalText(json, "description"));
}
