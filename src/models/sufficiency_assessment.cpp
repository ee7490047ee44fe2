#include "models/sufficiency_assessment.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// Indexed by the enumeration value.
constexpr std::array<const char*, 4> kRatingNames{"sufficient", "marginal", "insufficient",
                                                  "unknown"};

} // namespace

SufficiencyRating sufficiencyRatingFromWire(const std::optional<QString>& text)
{
    if (text) {
        for (std::size_t i = 0; i < kRatingNames.size(); ++i) {
            if (*text == QLatin1String(kRatingNames[i])) {
                return SufficiencyRating(i);
            }
        }
    }
    return SufficiencyRating::unknown;
}

QString wireString(SufficiencyRating rating)
{
    return QLatin1String(kRatingNames.at(std::size_t(rating)));
}

QString enumText(SufficiencyRating rating)
{
    return QLatin1String("SufficiencyRating.") + wireString(rating);
}

SufficiencyAssessment SufficiencyAssessment::fromJson(const nlohmann::ordered_json& json)
{
    const auto rating = sufficiencyRatingFromWire(JsonRead::optionalText(json, "rating"));
    return SufficiencyAssessment(rating, JsonRead::strictText(json, "note"));
}
