#include "models/question_card_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

struct KindNames {
    const char* wire;
    const char* name;
};

// Indexed by the enumeration value.
constexpr std::array<KindNames, 4> kKindNames{{
    {"multi_select", "multiSelect"},
    {"radio", "radio"},
    {"prose", "prose"},
    {"confirmation", "confirmation"},
}};

} // namespace

std::optional<QuestionCardKind> questionCardKindFromWire(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (*text == QLatin1String(kKindNames[i].wire)) {
            return QuestionCardKind(i);
        }
    }
    return std::nullopt;
}

QString wireString(QuestionCardKind kind)
{
    return QLatin1String(kKindNames.at(std::size_t(kind)).wire);
}

QString enumText(QuestionCardKind kind)
{
    return QLatin1String("QuestionCardKind.") +
           QLatin1String(kKindNames.at(std::size_t(kind)).name);
}

std::optional<QuestionCardPayloadV1>
QuestionCardPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto question = optionalText(json, "question");
    const auto kind = questionCardKindFromWire(optionalText(json, "kind"));
    if (!question || !kind) {
        return std::nullopt;
    }
    Fields fields{.question = std::move(*question), .kind = *kind};
    JsonRead::forEachObject(json, "options", [&](const Json& element) {
        if (auto option = QuestionCardOption::fromJson(element)) {
            fields.options.append(std::move(*option));
        }
    });
    fields.minSelections = JsonRead::truncatedNumber(json, "minSelections");
    fields.maxSelections = JsonRead::truncatedNumber(json, "maxSelections");
    fields.allowFreeText = trueOnlyFlag(json, "allowFreeText");
    fields.allowEmpty = trueOnlyFlag(json, "allowEmpty");
    return QuestionCardPayloadV1(std::move(fields));
}
